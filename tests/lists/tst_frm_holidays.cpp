// The Holidays window over a real database: the list grouped by region, the
// holiday editor's modes, refusals and closing, Add to Appointment from the
// tool bar, the import of a holiday calendar, and the printed list.

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "platform/dialogs.h"
#include "tests/lists/reference_database.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/screenshots.h"
#include "velmora/lists/frm_holiday_entry.h"
#include "velmora/lists/frm_holidays.h"
#include "velmora/lists/holiday_calendar_import.h"
#include "velmora/lists/holiday_import_dialog.h"
#include "velmora/lists/reference_list_windows.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velmora;
using platform::DialogButton;

namespace {

// Chooses the item storing value as the user would, so the field follows.
void choose(QComboBox* combo, int value)
{
    const int index = combo->findData(value);
    QVERIFY2(index >= 0, qPrintable(QString::number(value)));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Selecting everything first makes the typed text replace what the field held; for empty text
// keyClicks types nothing, so the Backspace deletes the selection and leaves the field empty.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
}

// The folder comes from the environment, so the file is found wherever the test data is installed;
// the import tests here all read this one calendar.
QString calendarFile()
{
    return qEnvironmentVariable("VELMORA_LISTS_TEST_DATA") + QStringLiteral("/eastmarch_holidays.ics");
}

} // namespace

// init builds a fresh reference database before every test function and data row, and cleanup
// drops it, so no test sees another's rows, dialogs or clock.
class TestFrmHolidays : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_db.reset(); }

    void listIsGroupedByRegion();
    void commandsNeedRows();
    void newHolidayIsKeptOrLeavesNothing_data();
    void newHolidayIsKeptOrLeavesNothing();
    void refusalsKeepTheEditorOpen_data();
    void refusalsKeepTheEditorOpen();
    void everyDateOutsideTheYearSavesToday_data();
    void everyDateOutsideTheYearSavesToday();
    void openShowsTheRowsChoice_data();
    void openShowsTheRowsChoice();
    void deleteAsksAndCloneOpensTheCopy();
    void addToAppointmentForSeveralYears_data();
    void addToAppointmentForSeveralYears();
    void importedHolidaysKeepTheirRules_data();
    void importedHolidaysKeepTheirRules();
    void importTwiceAddsNothing();
    void printedListShowsTheRegions();

private:
    // Binds the eight columns in the order of the VALUES list; a date is stored as DateTime's day
    // count, and the default invalid date stores NULL, as the rule-based holidays need.
    qint64 addHoliday(const QString& name, const QString& region, int type, int month, int day, int instance,
                      int weekMask, const QDate& date = {})
    {
        return m_db->insert(QStringLiteral("INSERT INTO Holidays (Name, PlaceName, HolidayType, MonthOfYear, "
                                           "DayOfMonth, Instance, WeekMask, HolidayDate) "
                                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                            {name, region, type, month, day, instance, weekMask,
                             date.isValid() ? QVariant(DateTime::fromDate(date).toDays()) : QVariant()});
    }
    // Only the name is bound; the field is spliced into the SQL text, so callers must pass a
    // column name.
    QVariant holidayValue(const QString& name, const QString& field)
    {
        return m_db->value(QStringLiteral("SELECT %1 FROM Holidays WHERE Name = ?1").arg(field), {name});
    }
    // The grid's names top to bottom, as the groups hold them.
    QStringList shownNames(const TFrmHolidays& window)
    {
        // Walks the query's records rather than the grid's rows, and maps each through indexOfRow,
        // so group header rows never appear; column 1 holds the name.
        QStringList names;
        for (int row = 0; row < window.query()->recordCount(); ++row)
            names << window.gridModel()->indexOfRow(row, 1).data().toString();
        return names;
    }
    // Exactly these rows selected, the last one current, as Ctrl+clicks leave them.
    void select(TFrmHolidays& window, const QStringList& names)
    {
        // Cleared first so a selection left by an earlier call in the same test does not add to
        // this one.
        window.grid()->clearSelection();
        DataSetGridModel* model = window.gridModel();
        for (const QString& name : names) {
            int row = 0;
            // Linear search by the shown name in column 1; the first row with that name wins.
            while (row < window.query()->recordCount() && model->indexOfRow(row, 1).data().toString() != name)
                ++row;
            QVERIFY2(row < window.query()->recordCount(), qPrintable(name));
            // Select with Rows adds the whole row without dropping the rows already chosen, and
            // setting it current leaves the last name current.
            window.grid()->selectionModel()->setCurrentIndex(model->indexOfRow(row, 1),
                                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // Fails if a name was given twice or two names led to the same row, since either leaves
        // fewer selected rows than names.
        QCOMPARE(window.grid()->selectedRowCount(), int(names.size()));
    }

    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestFrmHolidays::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>(); // today: 14 March 2024
    m_db->insert(QStringLiteral("INSERT INTO Regions (Name) VALUES ('North')"));
    m_db->insert(QStringLiteral("INSERT INTO Regions (Name) VALUES ('South')"));
    // Two holidays per region, with types 2, 1, 3 and 2; only Jubilee, type 3, gets a date, and
    // the others store NULL there.
    addHoliday(QStringLiteral("Winter Fair"), QStringLiteral("North"), 2, 2, 1, 1, 32);
    addHoliday(QStringLiteral("Founders' Day"), QStringLiteral("North"), 1, 6, 2, 3, 8);
    addHoliday(QStringLiteral("Jubilee"), QStringLiteral("South"), 3, 6, 3, 1, 2, QDate(2024, 6, 3));
    addHoliday(QStringLiteral("Harvest Monday"), QStringLiteral("South"), 2, 10, 1, 2, 2);
    // The queries are opened after the inserts so they hold the new rows, and RefreshHolidayRules
    // runs last, once those rows exist; later checks read the Rule column.
    for (DataSet* query : {m_db->dm().qryRegions(), m_db->dm().qryHolidays()})
        m_db->dm().OpenQuery(query);
    m_db->dm().RefreshHolidayRules();
}

void TestFrmHolidays::listIsGroupedByRegion()
{
    // The factory's result is held by unique_ptr so the window is destroyed at the end;
    // qobject_cast yields null unless it really is a TFrmHolidays, which the next check catches.
    std::unique_ptr<ReferenceListWindow> made(MakeReferenceListWindow(ReferenceList::Holidays, m_db->dm()));
    auto* window = qobject_cast<TFrmHolidays*>(made.get());
    QVERIFY(window);
    QCOMPARE(window->caption(), QStringLiteral("Holidays"));
    // The lower-case name maps to the same list as the enum value.
    QCOMPARE(ReferenceListNamed(QStringLiteral("holidays")), std::optional(ReferenceList::Holidays));
    DataSetGridModel* model = window->gridModel();
    QCOMPARE(model->groupCount(), 2);
    // Each group header reads the region and its row count, here two holidays in each region.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Region : North (2)"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Region : South (2)"));
    QVERIFY(window->grid()->isExpanded(model->index(1, 0)));
    // Groups come in region order and, inside each, rows by name: Founders' Day before Winter
    // Fair, Harvest Monday before Jubilee.
    QCOMPARE(shownNames(*window), (QStringList{QStringLiteral("Founders' Day"), QStringLiteral("Winter Fair"),
                                               QStringLiteral("Harvest Monday"), QStringLiteral("Jubilee")}));
    QVERIFY(window->grid()->isColumnHidden(0));
    // Column 3 shows the rule: Founders' Day, type 1 with month 6 and day 2, reads "Every June 2";
    // Harvest Monday, type 2 with month 10 and instance 2, reads "The second Monday of October".
    QCOMPARE(model->indexOfRow(0, 3).data().toString(), QStringLiteral("Every June 2"));
    QCOMPARE(model->indexOfRow(2, 3).data().toString(), QStringLiteral("The second Monday of October"));
    window->resize(900, 420);
    window->show();
    // Waiting until the window is exposed makes the screenshot show a painted window.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    test::SaveScreenshot(*window, QStringLiteral("holiday_list"));
}

void TestFrmHolidays::commandsNeedRows()
{
    // With the four init rows present, every command in the list below must start enabled.
    TFrmHolidays window(m_db->dm());
    const QStringList needRows{QStringLiteral("Open"), QStringLiteral("Delete"), QStringLiteral("CalculateRules"),
                               QStringLiteral("AddToAppointment"), QStringLiteral("Save")};
    for (const QString& name : needRows)
        QVERIFY2(window.action(name)->isEnabled(), qPrintable(name));
    // Rows are deleted behind the window's back, so the Refresh command is what makes the window
    // see the empty table.
    m_db->db().execute(QStringLiteral("DELETE FROM Holidays WHERE Name <> '[None]'"));
    window.runCommand(ListCommand::Refresh);
    for (const QString& name : needRows)
        QVERIFY2(!window.action(name)->isEnabled(), qPrintable(name));
    // Adding and importing need no existing row.
    QVERIFY(window.action(QStringLiteral("Add"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("Import"))->isEnabled());
    // Nothing to turn into appointments, and nothing said about it.
    QVERIFY(window.addToAppointments().isEmpty());
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

void TestFrmHolidays::newHolidayIsKeptOrLeavesNothing_data()
{
    // "how" picks the way the new-holiday editor is left; "kept" says whether the row must
    // survive.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::addRow("ok") << "ok" << true;
    QTest::addRow("cancel") << "cancel" << false;
    QTest::addRow("escape") << "escape" << false;
    QTest::addRow("closed, saved") << "close yes" << true;
    QTest::addRow("closed, not saved") << "close no" << false;
}

void TestFrmHolidays::newHolidayIsKeptOrLeavesNothing()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    TFrmHolidays window(m_db->dm());
    // Counted before New so the checks can see the row New stores at once and whether it is
    // removed afterwards.
    const qint64 before = m_db->count(QStringLiteral("Holidays"));
    QString caption;
    // The runner takes the place of showing the editor; the checks after runCommand rely on it
    // having run by the time runCommand returns.
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        caption = editor.windowTitle();
        // Stored at once, so the editor works on a row of the table.
        QCOMPARE(m_db->count(QStringLiteral("Holidays")), before + 1);
        // A new entry starts on the Every choice, so the The choice must be checked by hand below.
        QVERIFY(editor.everyChoice()->isChecked());
        type(editor.nameEdit(), QStringLiteral("Unity Day"));
        editor.regionBox()->setCurrentText(QStringLiteral("Westvale"));
        editor.theChoice()->setChecked(true);
        // Picks the second Tuesday of March through the The controls.
        choose(editor.instanceBox(), 2);
        choose(editor.weekdayBox(), 4); // Tuesday
        choose(editor.theMonthBox(), 3);
        if (how == QLatin1String("ok")) {
            QVERIFY(editor.ActionOkExecute());
        } else if (how == QLatin1String("cancel")) {
            editor.ActionCancelExecute();
        } else if (how == QLatin1String("escape")) {
            editor.show();
            QTest::keyClick(&editor, Qt::Key_Escape);
        } else {
            // The answer is queued before close so the confirm dialog raised by closing gets Yes
            // or No.
            m_db->dialogs().queueAnswers({how.endsWith(QLatin1String("yes")) ? DialogButton::Yes : DialogButton::No});
            editor.show();
            editor.close();
            QCOMPARE(m_db->dialogs().shown().size(), 1);
            QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Confirm"));
            QCOMPARE(m_db->dialogs().shown().first().text, QStringLiteral("Do you want to save edition?"));
        }
        // Every way of leaving must hide the editor.
        QVERIFY(!editor.isVisible());
    });
    window.runCommand(ListCommand::New);
    QCOMPARE(caption, QStringLiteral("New Holiday Entry"));
    // The row stored when New began is removed again unless the holiday is kept.
    QCOMPARE(m_db->count(QStringLiteral("Holidays")), before + (kept ? 1 : 0));
    QCOMPARE(m_db->names(QStringLiteral("Regions")).contains(QStringLiteral("Westvale")), kept);
    // No nameless row may remain after any of the five ways.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE Name IS NULL")).toInt(), 0);
    if (!kept)
        return;
    // The The choice stores HolidayType 2, the same type as Harvest Monday's "The second Monday of
    // October".
    QCOMPARE(holidayValue(QStringLiteral("Unity Day"), QStringLiteral("HolidayType")).toInt(), 2);
    QCOMPARE(holidayValue(QStringLiteral("Unity Day"), QStringLiteral("PlaceName")).toString(), QStringLiteral("Westvale"));
    QCOMPARE(holidayValue(QStringLiteral("Unity Day"), QStringLiteral("Rule")).toString(),
             QStringLiteral("The second Tuesday of March"));
    // The date is computed from the rule: 1 March 2024 is a Friday, so the Tuesdays are the 5th
    // and 12th, and the second one is 12 March.
    QCOMPARE(DateTime::fromDays(holidayValue(QStringLiteral("Unity Day"), QStringLiteral("HolidayDate")).toDouble()),
             DateTime::fromParts(2024, 3, 12));
    QVERIFY(shownNames(window).contains(QStringLiteral("Unity Day")));
}

void TestFrmHolidays::refusalsKeepTheEditorOpen_data()
{
    // Each row gives name and day text and the warning it must raise.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("told");
    QTest::addRow("no name") << "" << "4" << "Please input a name in Name box.";
    // A name of spaces only is refused like an empty one.
    QTest::addRow("blank name") << "   " << "4" << "Please input a name in Name box.";
    QTest::addRow("day 0") << "Fair" << "0" << "Please input a valid day.";
    QTest::addRow("day 32") << "Fair" << "32" << "Please input a valid day.";
    // An empty day field is refused with the same warning as 0 and 32.
    QTest::addRow("no day") << "Fair" << "" << "Please input a valid day.";
}

void TestFrmHolidays::refusalsKeepTheEditorOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, day);
    QFETCH(QString, told);
    TFrmHolidays window(m_db->dm());
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        type(editor.nameEdit(), name);
        type(editor.dayEdit(), day);
        // A refused OK returns false, shows one warning, and keeps the query in edit so the editor
        // can go on.
        QVERIFY(!editor.ActionOkExecute());
        QCOMPARE(m_db->dialogs().shown().size(), 1);
        QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Warning"));
        QCOMPARE(m_db->dialogs().shown().first().text, told);
        QVERIFY(m_db->dm().qryHolidays()->isEditing());
        // Put right, the same editor stores the row.
        type(editor.nameEdit(), QStringLiteral("Fair"));
        type(editor.dayEdit(), QStringLiteral("4"));
        QVERIFY(editor.ActionOkExecute());
    });
    window.runCommand(ListCommand::New);
    // Only the day was typed, so the rule uses the Every choice and its starting month, January.
    QCOMPARE(holidayValue(QStringLiteral("Fair"), QStringLiteral("Rule")).toString(), QStringLiteral("Every January 4"));
}

void TestFrmHolidays::everyDateOutsideTheYearSavesToday_data()
{
    // Tells whether a February 29 holiday of the Every choice stores the next occurrence or today.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("stored");
    // 2023 has no 29 February, so the stored date falls back to today, 14 March 2023.
    QTest::addRow("common year") << QDate(2023, 3, 14) << QDate(2023, 3, 14);
    // 2024 has a 29 February, so that day is stored.
    QTest::addRow("leap year") << QDate(2024, 3, 14) << QDate(2024, 2, 29);
}

void TestFrmHolidays::everyDateOutsideTheYearSavesToday()
{
    QFETCH(QDate, today);
    QFETCH(QDate, stored);
    // The clock is set to 600 minutes after midnight, 10:00; the stored date is compared as a
    // whole day, so the time is not kept.
    m_db->clock().set(DateTime::fromDate(today).addMinutes(600));
    TFrmHolidays window(m_db->dm());
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        type(editor.nameEdit(), QStringLiteral("Leap Day"));
        // Month 2 is February, as the expected rule "Every February 29" shows.
        choose(editor.everyMonthBox(), 2);
        type(editor.dayEdit(), QStringLiteral("29"));
        test::SaveScreenshot(editor, QStringLiteral("holiday_editor"));
        QVERIFY(editor.ActionOkExecute());
    });
    window.runCommand(ListCommand::New);
    QCOMPARE(DateTime::fromDays(holidayValue(QStringLiteral("Leap Day"), QStringLiteral("HolidayDate")).toDouble()),
             DateTime::fromDate(stored));
    QCOMPARE(holidayValue(QStringLiteral("Leap Day"), QStringLiteral("Rule")).toString(),
             QStringLiteral("Every February 29"));
}

void TestFrmHolidays::openShowsTheRowsChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("choice");
    // Founders' Day keeps Instance 3 and Harvest Monday Instance 2 from init, Jubilee DayOfMonth
    // 3, whatever the editor showed.
    QTest::addColumn<QString>("field");   // a field the editor resets for the choice
    QTest::addColumn<int>("storedValue"); // what the table keeps after Cancel
    QTest::addRow("every") << "Founders' Day" << "Every" << "Instance" << 3;
    QTest::addRow("the") << "Harvest Monday" << "The" << "Instance" << 2;
    QTest::addRow("date") << "Jubilee" << "OnDate" << "DayOfMonth" << 3;
}

void TestFrmHolidays::openShowsTheRowsChoice()
{
    QFETCH(QString, name);
    QFETCH(QString, choice);
    QFETCH(QString, field);
    QFETCH(int, storedValue);
    TFrmHolidays window(m_db->dm());
    // Edit works on the selected row, so the holiday is selected first.
    select(window, {name});
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Holiday Entry"));
        QCOMPARE(editor.nameEdit()->text(), name);
        // The radio buttons are looked up by object name, which the data gives as Every, The or
        // OnDate.
        QVERIFY(editor.findChild<QRadioButton*>(choice)->isChecked());
        // The region box offers the two regions made in init.
        QCOMPARE(editor.regionBox()->count(), 2);
        if (choice == QLatin1String("The")) {
            QCOMPARE(editor.instanceBox()->currentText(), QStringLiteral("second"));
            QCOMPARE(editor.weekdayBox()->currentText(), QStringLiteral("Monday"));
            QCOMPARE(editor.theMonthBox()->currentText(), QStringLiteral("October"));
        } else if (choice == QLatin1String("OnDate")) {
            // Jubilee's stored date from init.
            QCOMPARE(editor.datePicker()->date(), QDate(2024, 6, 3));
            QCOMPARE(editor.datePicker()->displayFormat(), QStringLiteral("ddd M/d/yyyy"));
        } else {
            QCOMPARE(editor.everyMonthBox()->currentText(), QStringLiteral("June"));
            QCOMPARE(editor.dayEdit()->text(), QStringLiteral("2"));
        }
        // The rename is thrown away by Cancel, so no row named Renamed may exist afterwards.
        type(editor.nameEdit(), QStringLiteral("Renamed"));
        editor.ActionCancelExecute();
    });
    window.runCommand(ListCommand::Edit);
    // The field the editor resets for another choice must still hold the table's value after
    // Cancel.
    QCOMPARE(holidayValue(name, field).toInt(), storedValue);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE Name = 'Renamed'")).toInt(), 0);

    // Closed by the window's button, an edited holiday is left as it is.
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        editor.show();
        editor.close();
        QVERIFY(!editor.isVisible());
    });
    window.runCommand(ListCommand::Edit);
    // Unlike a new holiday, closing an edited one asks nothing.
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

void TestFrmHolidays::deleteAsksAndCloneOpensTheCopy()
{
    TFrmHolidays window(m_db->dm());
    // The two rows lie in different region groups.
    select(window, {QStringLiteral("Jubilee"), QStringLiteral("Winter Fair")});
    // Answers are used in order: the first Delete gets No and keeps both rows, the second gets
    // Yes.
    m_db->dialogs().queueAnswers({DialogButton::No, DialogButton::Yes});
    window.runCommand(ListCommand::Delete);
    QCOMPARE(m_db->count(QStringLiteral("Holidays")), 5);
    window.runCommand(ListCommand::Delete);
    // Both Delete commands asked; the last one shown is this question.
    QCOMPARE(m_db->dialogs().shown().last().text, QStringLiteral("Do you want to delete all selected holiday entry(ies)?"));
    QCOMPARE(shownNames(window), (QStringList{QStringLiteral("Founders' Day"), QStringLiteral("Harvest Monday")}));

    select(window, {QStringLiteral("Harvest Monday")});
    QString copyName;
    window.setEditorRunner([&](TFrmHolidayEntry& editor) {
        // A clone opens the editor in mode 1, with the copied row's choice.
        QCOMPARE(editor.mode(), 1);
        copyName = editor.nameEdit()->text();
        QVERIFY(editor.theChoice()->isChecked());
        QVERIFY(editor.ActionOkExecute());
    });
    // Clone is reached through its action, not through runCommand.
    window.action(QStringLiteral("Clone"))->trigger();
    QCOMPARE(copyName, QStringLiteral("Copy Of Harvest Monday"));
    // The copy gets the source's rule.
    QCOMPARE(holidayValue(copyName, QStringLiteral("Rule")).toString(), QStringLiteral("The second Monday of October"));
}

void TestFrmHolidays::addToAppointmentForSeveralYears_data()
{
    // -1 triggers the tool-bar action itself; other values trigger that entry of its menu.
    QTest::addColumn<int>("menuItem"); // -1: the button itself
    QTest::addColumn<int>("years");
    QTest::addRow("button") << -1 << 2;
    // Menu entry 0 and the button itself both give two years.
    QTest::addRow("this year and next") << 0 << 2;
    QTest::addRow("next 5 years") << 2 << 5;
}

void TestFrmHolidays::addToAppointmentForSeveralYears()
{
    QFETCH(int, menuItem);
    QFETCH(int, years);
    TFrmHolidays window(m_db->dm());
    // Founders' Day repeats each year; Jubilee is a single date on 3 June 2024.
    select(window, {QStringLiteral("Founders' Day"), QStringLiteral("Jubilee")});
    QAction* add = window.action(QStringLiteral("AddToAppointment"));
    if (menuItem < 0)
        add->trigger();
    else
        add->menu()->actions().at(menuItem)->trigger();
    // One appointment per year asked for; the quote in the name is doubled inside the SQL literal.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE Subject = 'Founders'' Day'")).toInt(), years);
    // A single date only in its own year.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE Subject = 'Jubilee'")).toInt(), 1);
    // One message for the whole run, not one per holiday.
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Information"));
    QCOMPARE(m_db->dialogs().shown().first().text,
             QStringLiteral("The holiday(s) have been successfully added to your appointment."));
}

void TestFrmHolidays::importedHolidaysKeepTheirRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("instance");
    QTest::addColumn<int>("weekMask");
    // An empty rule makes the test check HolidayDate instead of Rule.
    QTest::addColumn<QString>("rule"); // empty: a date, in the locale's form
    QTest::addRow("fixed day by month day") << "New Year's Day" << 1 << 1 << 1 << 1 << 2 << "Every January 1";
    QTest::addRow("fixed day of the start") << "Founders' Day" << 1 << 6 << 2 << 1 << 2 << "Every June 2";
    QTest::addRow("n-th weekday") << "Harvest Monday" << 2 << 10 << 1 << 2 << 2 << "The second Monday of October";
    QTest::addRow("last weekday") << "Spring Bank Holiday" << 2 << 5 << 1 << 5 << 2 << "The last Monday of May";
    QTest::addRow("single date") << "Jubilee Holiday" << 3 << 6 << 3 << 1 << 2 << "";
}

void TestFrmHolidays::importedHolidaysKeepTheirRules()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, instance);
    QFETCH(int, weekMask);
    QFETCH(QString, rule);
    // Called without a window, straight on the data module, into a region that does not exist yet.
    const HolidayImportResult result = ImportHolidayCalendar(m_db->dm(), calendarFile(), QStringLiteral("Eastmarch"));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Of the eight events in the file, five are stored and three skipped.
    QCOMPARE(result.added, 5);
    QCOMPARE(result.skipped.size(), 3);
    // Restricted to Eastmarch so init's Founders' Day and Harvest Monday in North and South are
    // not read.
    auto value = [&](const char* field) {
        return m_db->value(QStringLiteral("SELECT %1 FROM Holidays WHERE Name = ?1 AND PlaceName = 'Eastmarch'")
                               .arg(QLatin1String(field)),
                           {name});
    };
    QCOMPARE(value("HolidayType").toInt(), type);
    QCOMPARE(value("MonthOfYear").toInt(), month);
    QCOMPARE(value("DayOfMonth").toInt(), day);
    QCOMPARE(value("Instance").toInt(), instance);
    QCOMPARE(value("WeekMask").toInt(), weekMask);
    // Every imported holiday is put in the Holiday category and marked available.
    QCOMPARE(value("Categories").toString(), QStringLiteral("Holiday"));
    QCOMPARE(value("IsAvailable").toInt() != 0, true);
    if (!rule.isEmpty())
        QCOMPARE(value("Rule").toString(), rule);
    else
        QCOMPARE(DateTime::fromDays(value("HolidayDate").toDouble()), DateTime::fromParts(2025, 6, 3));
    // Even a single date gets a non-empty Rule.
    QVERIFY(!value("Rule").toString().isEmpty());
}

void TestFrmHolidays::importTwiceAddsNothing()
{
    TFrmHolidays window(m_db->dm());
    // Harvest Monday is in South, which the dialog must preset as the region.
    select(window, {QStringLiteral("Harvest Monday")});
    QStringList offered;
    QString preset;
    // The runner stands in for the modal dialog; returning true counts as accepting it.
    window.setImportRunner([&](HolidayImportDialog& dialog) {
        for (int index = 0; index < dialog.regionBox()->count(); ++index)
            offered << dialog.regionBox()->itemText(index);
        preset = dialog.region();
        // Browse asks this chooser instead of a file dialog, so it fills in the test calendar.
        dialog.setFileChooser([](QWidget*) { return calendarFile(); });
        dialog.findChild<QPushButton*>(QStringLiteral("Browse"))->click();
        // A new region typed in, which the import creates.
        dialog.regionBox()->setCurrentText(QStringLiteral("Eastmarch"));
        test::SaveScreenshot(dialog, QStringLiteral("holiday_import"));
        return true;
    });
    window.action(QStringLiteral("Import"))->trigger();
    // The current row's region is offered first.
    QCOMPARE(preset, QStringLiteral("South"));
    // Only the regions that exist before the import are offered, in this order.
    QCOMPARE(offered, (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
    // The import ends with one summary message.
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    const QString told = m_db->dialogs().shown().first().text;
    // The summary gives the counts, then each skipped event with its reason.
    QVERIFY2(told.startsWith(QStringLiteral("5 holiday(s) added, 3 skipped: ")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Town Parade (is not an all-day event)")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Market Saturday (repeats other than every year)")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Games Holiday (repeats every 4 years)")), qPrintable(told));
    // Eastmarch becomes a third group in the grid.
    QCOMPARE(window.gridModel()->groupCount(), 3);

    // The runner set above is still in place, so the same file and region are imported again.
    window.action(QStringLiteral("Import"))->trigger();
    QVERIFY2(m_db->dialogs().shown().last().text.startsWith(QStringLiteral("0 holiday(s) added, 5 already there")),
             qPrintable(m_db->dialogs().shown().last().text));
    // The second import added no duplicates and no second Eastmarch region.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE PlaceName = 'Eastmarch'")).toInt(), 5);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Regions WHERE Name = 'Eastmarch'")).toInt(), 1);

    // A file that is no calendar stores nothing and says so.
    QTemporaryDir folder;
    // A file of one line of plain text stands in for a damaged calendar.
    const QString broken = folder.filePath(QStringLiteral("broken.ics"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a calendar\n");
    file.close();
    const HolidayImportResult result = ImportHolidayCalendar(m_db->dm(), broken, QStringLiteral("Nowhere"));
    // A failed import reports an error and creates no region for it.
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Regions WHERE Name = 'Nowhere'")).toInt(), 0);
}

void TestFrmHolidays::printedListShowsTheRegions()
{
    QTemporaryDir folder;
    // Printing in this scope goes to this PDF, whose text is read back below.
    test::PdfPrinting printing(folder.filePath(QStringLiteral("holidays.pdf")));
    TFrmHolidays window(m_db->dm());
    // The window is sent message 2181 with zero arguments; the checks below expect the printed
    // list in the PDF.
    window.runMessage(2181, 0, 0);
    const QString text = printing.text();
    // Starts at -1 so the first search begins at position 0.
    qsizetype at = -1;
    for (const QString& word : {QStringLiteral("Velmora - Holidays"), QStringLiteral("North"),
                                QStringLiteral("Founders' Day"), QStringLiteral("Winter Fair"), QStringLiteral("South"),
                                QStringLiteral("Harvest Monday"), QStringLiteral("Jubilee")}) {
        // Each word is searched after the previous match, so the title must come first, then each
        // region followed by its holidays, in grid order.
        const qsizetype next = text.indexOf(word, at + 1);
        QVERIFY2(next > at, qPrintable(word + QStringLiteral(" missing or out of order in:\n") + text));
        at = next;
    }
}

QTEST_MAIN(TestFrmHolidays)
#include "tst_frm_holidays.moc"
