#pragma once
// What the appointment and the task editor share without their windows:
// the row being edited, how cancelling, deleting and stepping to another
// item work, and the reminder dialog on the stored row.

#include "velmora/calendar/edited_entry.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace velmora {

class DataSet;
class TDMVelmora;

enum class EntryStep { Prior, Next, First, Last, PriorIncomplete, NextIncomplete };

class ItemEntryState : public EditedEntry {
public:
    qint64 taskId() const { return m_taskId; }
    // 0 saved, 1 nothing done or cancelled, 3 deleted.
    int result() const { return m_result; }
    int closingResult() const override { return m_result; }

    QStringList locationNames() const;
    QStringList resourceNames() const;

    // Discards the changes; a new item that was never saved goes with its rows.
    void Cancel() override;
    // The row leaves edit state once the editor is closed (what was saved stays).
    void Finish();
    // The item goes with its reminder, pattern and to-do rows.
    void Delete() override;
    // The reminder dialog on the stored row; whether it changed something.
    bool RunReminder(QWidget* parent);

protected:
    // noun names the item in the log ("task", "item"); channel is the log's.
    ItemEntryState(TDMVelmora& dm, DataSet* items, DataSet* toDos, QString noun, QString channel);

    // The current row into the loaded values (and m_taskId).
    virtual void readRow() = 0;
    // How Delete removes the located row.
    virtual void deleteCurrent();
    // Rows that stepping passes over.
    virtual bool skipsCurrent() const { return false; }
    // After the reminder dialog changed the row and it was read again.
    virtual void reminderReloaded() {}

    // Keeps the reminder row in step with the row's HasReminder flag: links
    // a row when the item wants one, unlinks it when the user unticked the
    // box (typedReminder false) of an item not completed. True when the item
    // has its row and the caller is to time it.
    bool linkReminderRow(bool typedReminder, bool completed);

    // Moves to the stored row; false when it is gone.
    bool locate();
    // After a save: moves by step (staying put when there is nowhere to stop)
    // and reads the row there as an existing item.
    bool stepTo(EntryStep step);
    void log(const QString& text) const;

    TDMVelmora& m_dm;
    DataSet* m_items;
    DataSet* m_toDos;
    qint64 m_taskId = 0;
    int m_result = 1;

private:
    QString m_noun;
    QString m_channel;
};

} // namespace velmora
