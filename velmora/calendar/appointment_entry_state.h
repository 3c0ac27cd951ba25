#pragma once
// The appointment editor without its window: loads the current (or a new)
// appointment into plain values, checks and saves them back, and cancels,
// deletes, completes and moves between items. TFrmAppointmentEntry shows it.

#include "velmora/calendar/appointment_entry_coupling.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/calendar/item_entry_state.h"

#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;
class TDMVelmora;

// What the editor's controls hold.
struct AppointmentEntryValues {
    QString subject;
    QString location;
    int importance = 1;
    AppointmentTimes times; // an invalid time stands for a text that is no time
    bool allDay = false;
    AppointmentCompletion completion;
    bool hasReminder = false;
    QString remindBefore;
    int busyStatus = 2;
    int labelIndex = -1; // -1: no label
    QString resource;    // a FullName of the resources
    QString contacts;
    QString categories;
    bool isPrivate = false;
    QString bodyRich;
    QString bodyPlain;
};

class AppointmentEntryState : public ItemEntryState {
public:
    explicit AppointmentEntryState(TDMVelmora& dm);

    // Mode 2 inserts the new row and posts it at once. False when there is
    // no row to edit.
    bool Load(const AppointmentEditorRequest& request);
    // The values of the current row (after Load, navigation or a dialog).
    const AppointmentEntryValues& loaded() const { return m_loaded; }
    QString caption() const;

    int recurrenceState() const { return m_recurrenceState; }
    bool isSeriesMaster() const { return m_recurrenceState == 1; }
    bool isOccurrence() const { return m_recurrenceState >= 2; }
    // How the series recurs and reminds, shown in place of a master's dates.
    QString seriesDescription() const;
    bool opensRecurrenceAtOnce() const { return m_mode == 2 && (m_kind == 3 || m_kind == 4); }
    int kind() const { return m_kind; }

    // The first failed check's message, or empty.
    static QString Validate(const AppointmentEntryValues& values);
    // Validates (telling the user in a "Warning" box) and writes the values.
    bool Save(const AppointmentEntryValues& values);
    // Whether a control differs from the stored row.
    bool IsChanged(const AppointmentEntryValues& values) const;
    // Completes on the completion date (or today), then saves.
    bool MarkComplete(AppointmentEntryValues values);
    // Saves, moves and loads; false when the save failed or there is nowhere to go.
    bool Navigate(EntryStep step, const AppointmentEntryValues& values);

    // The dialogs on the stored row; whether they changed something.
    bool RunRecurrence(const AppointmentEntryValues& values, QWidget* parent);

    bool patternChanged() const { return m_patternChanged; }

private:
    void insertNew(const AppointmentEditorRequest& request);
    void readRow() override;
    // A changed occurrence becomes a deleted one.
    void deleteCurrent() override;
    bool skipsCurrent() const override;
    void reminderReloaded() override;
    void locateDetails();
    bool writeRow(const AppointmentEntryValues& values);
    void writeReminder(const AppointmentEntryValues& values);
    DateTime startOf(const AppointmentEntryValues& values) const;
    DateTime endOf(const AppointmentEntryValues& values) const;

    int m_kind = 5;
    int m_recurrenceState = 0;
    bool m_patternChanged = false;
    AppointmentEntryValues m_loaded;
};

} // namespace velmora
