/*
 * Builds the Holidays list window over the holidays reference list: its toolbar commands, a grid
 * sorted by name and grouped by region, and the routes from New, Open, Edit and Clone to a holiday
 * editor made for each use. The editor and the import dialog run through m_runEditor and
 * m_runImport, which default to a modal exec and can be replaced. Add to Appointment calls
 * AddHolidaysToAppointments once per year. Import passes the dialog's path and region to
 * ImportHolidayCalendar with a progress callback. After each of these, updateActions runs again,
 * so the two commands that need rows follow the query.
 */
#include "velmora/lists/frm_holidays.h"

#include "components/data_grid.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/record_lookup.h"
#include "foundation/clock.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "platform/dialogs.h"
#include "velmora/lists/frm_holiday_entry.h"
#include "velmora/lists/holiday_calendar_import.h"
#include "velmora/lists/holiday_import_dialog.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QMenu>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace velmora {

namespace {

constexpr int kGridHelp = 20400;
// The modes passed to TFrmHolidayEntry::Prepare; they must match the numbers the editor reads.
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;
// Grid column indexes as built in the constructor: 0 is the hidden IsAvailable, 1 is Name and 2 is
// PlaceName, so reordering the columns there means changing these.
constexpr int kRegionColumn = 2;
constexpr int kNameColumn = 1;
// A calendar with more events than this shows how far the import is.
constexpr int kImportProgressFrom = 50;

// Shows text in an information box that is asked to stay on top; only the add-to-appointments
// success message uses it.
void showTopmostInformation(const QString& text)
{
    platform::MessageBoxRequest request;
    request.caption = QStringLiteral("Information");
    request.text = text;
    request.icon = platform::DialogIcon::Information;
    request.topmost = true;
    platform::showMessageBox(request);
}

} // namespace

// By default the editor is shown with exec, and the import goes on only when its dialog is
// accepted.
TFrmHolidays::TFrmHolidays(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : ReferenceListWindow(dm, ReferenceList::Holidays, parent, presence),
      m_runEditor([](TFrmHolidayEntry& editor) { editor.exec(); }),
      m_runImport([](HolidayImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; })
{
    buildHolidayToolBar();

    GridColumn available{QStringLiteral("IsAvailable"), tr("Available"), 70};
    available.visible = false;
    buildGrid({available,
               {QStringLiteral("Name"), tr("Name"), 220},
               {QStringLiteral("PlaceName"), tr("Region"), 140},
               {QStringLiteral("Rule"), tr("Recurrence Pattern"), 260}});
    grid()->setProperty("helpContext", kGridHelp);
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Name is sorted only when the saved column layout has no sort field, so a sort the user chose
    // is kept.
    if (grid()->columnLayout().sortField.isEmpty())
        grid()->sortByColumn(kNameColumn, Qt::AscendingOrder);
    // The regions are what a user looks for first in a long list.
    grid()->groupByColumn(kRegionColumn);
    // A double-click acts as the Open command, which does nothing on an empty list.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { onOpen(); });
    updateActions();
}

TFrmHolidays::~TFrmHolidays() = default;

void TFrmHolidays::buildHolidayToolBar()
{
    addCommand(QStringLiteral("Open"), tr("&Open"), ToolBarImage::Open, QKeySequence(Qt::Key_Return),
               [this] { onOpen(); });
    addCommand(QStringLiteral("Add"), tr("Add"), ToolBarImage::Add, QKeySequence(Qt::CTRL | Qt::Key_N),
               [this] { runCommand(ListCommand::New); });
    addCommand(QStringLiteral("Delete"), tr("&Delete"), ToolBarImage::Delete, QKeySequence(Qt::Key_Delete),
               [this] { runCommand(ListCommand::Delete); });
    addCommand(QStringLiteral("Clone"), tr("Clone"), ToolBarImage::New, {}, [this] { clone(); });
    addCommand(QStringLiteral("CopyToClipboard"), tr("Copy to Clipboard"), ToolBarImage::Copy, {},
               [this] { copyToClipboard(); });
    toolBar()->addSeparator();
    QAction* rules = addCommand(QStringLiteral("CalculateRules"), tr("Calculate Rules"), ToolBarImage::Refresh, {},
                                [this] { calculateRules(); });
    rules->setIcon(HolidayIcon(HolidayImage::Recurring));

    // The button itself adds this year and the next, as the first menu entry does.
    QAction* add = addCommand(QStringLiteral("AddToAppointment"), tr("Add to Appointment"), ToolBarImage::Add, {},
                              [this] { addToAppointments(2); });
    add->setIcon(HolidayIcon(HolidayImage::Holiday));
    add->setPriority(QAction::NormalPriority);
    // Beyond this year and the next, a few more years at once.
    auto* years = new QMenu(this);
    years->setObjectName(QStringLiteral("AddToAppointmentYears"));
    years->addAction(tr("This year and next"), this, [this] { addToAppointments(2); });
    years->addAction(tr("Next 3 years"), this, [this] { addToAppointments(3); });
    years->addAction(tr("Next 5 years"), this, [this] { addToAppointments(5); });
    add->setMenu(years);
    // With MenuButtonPopup, a click runs the two-year add and the arrow opens the menu; if the
    // toolbar gives no button for the action, the popup mode is left unset.
    if (auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(add)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    // Import's errors are reported here by RunReportingErrors; showEditor and calculateRules wrap
    // their own work.
    QAction* import = addCommand(QStringLiteral("Import"), tr("Import..."), ToolBarImage::Open, {},
                                 [this] { RunReportingErrors(this, [this] { importCalendar(); }); });
    import->setIcon(HolidayIcon(HolidayImage::Imported));
    addCommand(QStringLiteral("AboutHolidays"), tr("About Holidays"), ToolBarImage::Help, {},
               [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Holidays.htm")); });
    toolBar()->addSeparator();
    addCommand(QStringLiteral("Save"), tr("Save"), ToolBarImage::Save, QKeySequence(Qt::CTRL | Qt::Key_S),
               [this] { runCommand(ListCommand::Save); });
    addCommand(QStringLiteral("Refresh"), tr("Refresh"), ToolBarImage::Refresh, QKeySequence(Qt::Key_F5),
               [this] { runCommand(ListCommand::Refresh); });
    addCommand(QStringLiteral("Print"), tr("&Print"), ToolBarImage::Print, QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { runCommand(ListCommand::Print); });
    addCommand(QStringLiteral("PrintPreview"), tr("Print Pre&view"), ToolBarImage::PrintPreview, {},
               [this] { runCommand(ListCommand::PrintPreview); });
}

void TFrmHolidays::updateActions()
{
    ReferenceListWindow::updateActions();
    // Calculate Rules and Add to Appointment are enabled only while the holidays query has rows.
    const bool hasRows = HasRecords(query());
    for (const char* name : {"CalculateRules", "AddToAppointment"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
}

void TFrmHolidays::onNew()
{
    showEditor(kNewMode);
}

void TFrmHolidays::onOpen()
{
    // Open needs a current row to edit, whereas New always shows the editor.
    if (HasRecords(query()))
        showEditor(kEditMode);
}

void TFrmHolidays::afterClone()
{
    // A cloned holiday is edited as an existing row, in mode 1, not as a new one.
    showEditor(kEditMode);
}

void TFrmHolidays::showEditor(int mode)
{
    // The editor is a local: Prepare and then the runner work on it, and it is destroyed when the
    // lambda ends, on success or on a thrown error.
    RunReportingErrors(this, [&] {
        // One editor per use: it holds the row it was shown for.
        TFrmHolidayEntry editor(dm(), this);
        editor.Prepare(mode);
        m_runEditor(editor);
    });
    // Runs after the editor is gone, so the commands reflect any row the editor added or removed.
    updateActions();
}

void TFrmHolidays::calculateRules()
{
    RunReportingErrors(this, [this] { dm().RefreshHolidayRules(); });
    updateActions();
}

QList<HolidayAppointmentsResult> TFrmHolidays::addToAppointments(int years)
{
    QList<HolidayAppointmentsResult> results;
    // Returns an empty list, with no message, when there are no holidays or the appointments query
    // is not open.
    if (!HasRecords(query()) || !IsDataSetActive(dm().qryAppointments()))
        return results;
    const int thisYear = today().date().year();
    QString error;
    // Stops at the first year whose result carries an error. With years = 3 and current year Y it
    // tries Y, Y+1 and Y+2; an error at Y+1 leaves two results, and Y+2 is not tried.
    for (int year = thisYear; year < thisYear + years && error.isEmpty(); ++year) {
        results.append(AddHolidaysToAppointments(dm(), grid(), year));
        error = results.last().error;
    }
    // Success is shown only when every year tried had no error; otherwise the error of the last
    // year tried is shown.
    if (error.isEmpty())
        showTopmostInformation(QStringLiteral("The holiday(s) have been successfully added to your appointment."));
    else
        ShowError(error);
    return results;
}

// Collects the Name of every row of the regions query, in case-insensitive order; the list is
// empty when that query is not open.
QStringList TFrmHolidays::regionNames() const
{
    QStringList names;
    DataSet* regions = dm().qryRegions();
    if (!IsDataSetActive(regions))
        return names;
    // The column index is looked up once and reused for each row.
    const int name = regions->fieldByName(QStringLiteral("Name")).index();
    for (int position = 0; position < regions->recordCount(); ++position)
        names << regions->valueAt(position, name).toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void TFrmHolidays::importCalendar()
{
    // The current holiday's region is offered first; when the list has no rows, no region is
    // offered.
    const QString current = HasRecords(query()) ? query()->fieldByName(QStringLiteral("PlaceName")).asString() : QString();
    HolidayImportDialog ask(regionNames(), current, this);
    // Nothing is imported when the runner declines or no file was chosen.
    if (!m_runImport(ask) || ask.path().isEmpty())
        return;

    // The progress dialog is made on the first callback whose total is at least
    // kImportProgressFrom, so smaller calendars never show one. The callback returns false, asking
    // the import to stop, once Cancel has been pressed.
    std::unique_ptr<QProgressDialog> shown;
    const ImportProgress progress = [&](int done, int total) {
        if (total < kImportProgressFrom)
            return true;
        if (!shown) {
            shown = std::make_unique<QProgressDialog>(tr("Importing holidays..."), tr("Cancel"), 0, total, this);
            shown->setWindowModality(Qt::WindowModal);
            // Qt shows the dialog only once the import looks set to take longer than half a
            // second.
            shown->setMinimumDuration(500);
        }
        shown->setValue(done);
        return !shown->wasCanceled();
    };
    const HolidayImportResult result = ImportHolidayCalendar(dm(), ask.path(), ask.region(), progress);
    // Closes the progress dialog before the summary box appears.
    shown.reset();
    updateActions();
    // The same summary is shown either way, as a warning when the import reported an error.
    if (result.error.isEmpty())
        ShowInformation(HolidayImportSummary(result));
    else
        ShowWarning(HolidayImportSummary(result));
}

} // namespace velmora
