#pragma once
// TFrmHolidays: the "Holidays" list, grouped by region. A holiday is added
// and changed in the holiday editor; "Add to Appointment" turns the selected
// ones into all-day appointments, and Import reads a holiday calendar.

#include "velmora/lists/holiday_appointments.h"
#include "velmora/lists/reference_list_window.h"

#include <functional>

namespace velmora {

class HolidayImportDialog;
class TFrmHolidayEntry;

class TFrmHolidays : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrmHolidays(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmHolidays() override;

    // How the editor and the import's questions are shown (modally); tests
    // answer them themselves. The import runner says whether to go on.
    using EditorRunner = std::function<void(TFrmHolidayEntry&)>;
    void setEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }
    using ImportRunner = std::function<bool(HolidayImportDialog&)>;
    void setImportRunner(ImportRunner runner) { m_runImport = std::move(runner); }

    // Adds the selected holidays' appointments for this year and the
    // years - 1 after it; what was added and skipped, year by year.
    QList<HolidayAppointmentsResult> addToAppointments(int years = 2);
    void importCalendar();
    void calculateRules();

protected:
    void onNew() override;
    void onEdit() override { onOpen(); }
    void onOpen() override;
    void afterClone() override;
    void updateActions() override;

private:
    void buildHolidayToolBar();
    void showEditor(int mode);
    QStringList regionNames() const;

    EditorRunner m_runEditor;
    ImportRunner m_runImport;
};

} // namespace velmora
