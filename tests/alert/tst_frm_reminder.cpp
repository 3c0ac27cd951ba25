// The reminder window over a real queue: what it lists and shows for the
// focused entry, its menu, its More state, copying, and what closing it does.

#include "alert/frm_reminder.h"
#include "alert/reminder_module.h"
#include "alert/reminder_ways.h"
#include "datastore/dataset.h"
#include "foundation/window_messages.h"
#include "tests/support/fake_clock.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The day everything in the fixture is built on, at midnight; the clock stands at 08:30 of it.
const DateTime kToday = DateTime::fromParts(2026, 3, 10);

// A sandbox database holding two single reminders, plus the reminder window already showing them.
struct WindowFixture {
    // rows reads databasePath() and so sandbox; this works only because members are built in
    // declaration order and sandbox comes first.
    WindowFixture() : clock(kToday.addSecs(8 * 3600 + 30 * 60)), rows(databasePath())
    {
        // Due at 08:00 and 08:01, both already past by the 08:30 clock. The subject ends in
        // spaces, and the snooze of 60 is expected to show as one hour.
        first = rows.addSingle({.subject = QStringLiteral("Call Bob  "),
                                .reminderTime = kToday.addSecs(8 * 3600),
                                .snoozeTime = 60,
                                .richBody = QStringLiteral("<p>Bring the <b>contract</b></p>")});
        second = rows.addSingle({.subject = QStringLiteral("Lunch"),
                                 .userName = QStringLiteral("Joe Brown"),
                                 .reminderTime = kToday.addSecs(8 * 3600 + 60),
                                 .snoozeTime = 720,
                                 .body = QStringLiteral("With the team"),
                                 .richBody = QStringLiteral("Plain words, not HTML"),
                                 .placeName = QStringLiteral("Canteen")});
        // form holds module by reference; module is declared before form, so it is destroyed after
        // it.
        module = std::make_unique<TDMReminder>(databasePath(), ReminderWaySettings{});
        form = std::make_unique<TFrmReminder>(*module);
        // Loads the queue into the grid before any test reads it; the first row starts focused.
        form->ShowReminders();
    }
    QString databasePath() const { return sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb"); }

    Sandbox sandbox;
    FakeClock clock;
    ReminderRows rows;
    AddedReminder first;
    AddedReminder second;
    std::unique_ptr<TDMReminder> module;
    std::unique_ptr<TFrmReminder> form;
};

// Turns a menu into its action texts, with "-" for each separator, so a whole layout compares as
// one list.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestFrmReminder : public QObject {
    Q_OBJECT

private slots:
    void listsTheQueueAndShowsTheFocusedEntry();
    void menuAndButtonsCarryTheActions();
    void moreShowsTheDescription();
    void copiesTheSelectedRows();
    void dismissFollowsTheGrid();
    void closingMarksEveryEntryNotified();
};

void TestFrmReminder::listsTheQueueAndShowsTheFocusedEntry()
{
    WindowFixture fixture;
    TFrmReminder& form = *fixture.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Velmora Message"));
    // One row per queued reminder.
    QCOMPARE(form.grid()->model()->rowCount(), 2);
    QCOMPARE(form.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Resource"));
    QCOMPARE(form.grid()->model()->index(0, 0).data().toString(), QStringLiteral("Ann Smith"));
    QCOMPARE(form.grid()->model()->index(0, 1).data().toString(), QStringLiteral("Call Bob"));
    QCOMPARE(form.grid()->model()->index(1, 2).data().toString(), QStringLiteral("With the team"));

    // The trailing spaces of the stored subject are trimmed in the label.
    QCOMPARE(form.subjectLabel()->text(), QStringLiteral("Call Bob"));
    // Only the weekday at the start is checked; the rest follows the locale's date format.
    QVERIFY2(form.dueLabel()->text().startsWith(QStringLiteral("Tuesday, ")), qPrintable(form.dueLabel()->text()));
    QCOMPARE(form.placeLabel()->text(), QStringLiteral("Office"));
    QCOMPARE(form.snoozeList()->currentText(), QStringLiteral("1 hour"));
    QVERIFY(form.richText()->toHtml().contains(QStringLiteral("contract")));
    // The HTML description is rendered, so its tags are gone from the plain text.
    QCOMPARE(form.richText()->toPlainText(), QStringLiteral("Bring the contract"));

    // The second entry: 720 minutes has no text of its own in the list, and
    // a description that is not rich text is shown as it stands.
    form.grid()->selectRow(1);
    QCOMPARE(form.subjectLabel()->text(), QStringLiteral("Lunch"));
    QCOMPARE(form.placeLabel()->text(), QStringLiteral("Canteen"));
    QCOMPARE(form.snoozeList()->currentText(), QStringLiteral("5 minutes"));
    QCOMPARE(form.richText()->toPlainText(), QStringLiteral("Plain words, not HTML"));
    // The module's query follows the grid selection, so its cursor now sits on the second
    // reminder.
    QCOMPARE(fixture.module->qryTempNotification()->fieldByName(QStringLiteral("ReminderID")).asInteger(),
             fixture.second.reminderID);
}

void TestFrmReminder::menuAndButtonsCarryTheActions()
{
    WindowFixture fixture;
    QCOMPARE(menuTexts(fixture.form->contextMenu()),
             (QStringList{"&Play", "P&lay All", "-", "Copy to Clipboard", "-", "&Dismiss", "Dismiss &All", "-",
                          "&Snooze", "-", "&More >>"}));
    QCOMPARE(fixture.form->action(QStringLiteral("ActionHelp"))->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(fixture.form->action(QStringLiteral("ActionDismissAll"))->toolTip(),
             QStringLiteral("Dismiss all entries and exit."));
    // The snooze list holds 26 choices.
    QCOMPARE(fixture.form->snoozeList()->count(), 26);

    // Any program may ask for the menu at a point of the screen.
    QVERIFY(SendMessageToWindow(QStringLiteral("Velmora Message"), WM_PopupReminderMenu, 40, 50));
    // The menu opens only when the event loop handles the message, hence the polling.
    QTRY_VERIFY(fixture.form->contextMenu()->isVisible());
    QCOMPARE(fixture.form->contextMenu()->pos(), QPoint(40, 50));
    // Hidden so the open menu does not outlive the check.
    fixture.form->contextMenu()->hide();
}

// Each trigger toggles the description, the window height and the arrow in the action text. A
// second trigger must restore the exact starting height.
void TestFrmReminder::moreShowsTheDescription()
{
    WindowFixture fixture;
    QAction* more = fixture.form->action(QStringLiteral("ActionShowMore"));
    // isVisibleTo the form judges the box against the form, so the result does not depend on the
    // window being on screen.
    QVERIFY(!fixture.form->richText()->isVisibleTo(fixture.form.get()));
    more->trigger();
    QCOMPARE(more->text(), QStringLiteral("&More <<"));
    QCOMPARE(fixture.form->height(), 444);
    QVERIFY(fixture.form->richText()->isVisibleTo(fixture.form.get()));
    more->trigger();
    QCOMPARE(more->text(), QStringLiteral("&More >>"));
    QCOMPARE(fixture.form->height(), 328);
    QVERIFY(!fixture.form->richText()->isVisibleTo(fixture.form.get()));
}

// Expects tab-separated columns, with every row ended by CRLF, the last row included.
void TestFrmReminder::copiesTheSelectedRows()
{
    WindowFixture fixture;
    fixture.form->grid()->selectAll();
    fixture.form->action(QStringLiteral("ActionCopyToClipboard"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Ann Smith\tCall Bob\tAbout the contract\r\nJoe Brown\tLunch\tWith the team\r\n"));
}

// Dismiss acts on the selected row, not the first one. Dismissing the last remaining entry also
// hides the window.
void TestFrmReminder::dismissFollowsTheGrid()
{
    WindowFixture fixture;
    TFrmReminder& form = *fixture.form;
    form.grid()->selectRow(1);
    form.action(QStringLiteral("ActionDismiss"))->trigger();
    // Reads the stored flag straight from the database, so this checks what was written, not what
    // the form shows.
    QCOMPARE(fixture.rows.reminderValue(fixture.second.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(fixture.rows.reminderValue(fixture.first.reminderID, QStringLiteral("HasNotified")).toInt(), 0);
    QCOMPARE(form.grid()->model()->rowCount(), 1);
    QCOMPARE(form.subjectLabel()->text(), QStringLiteral("Call Bob"));
    QVERIFY(form.isVisible());

    form.action(QStringLiteral("ActionDismiss"))->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(fixture.rows.queuedCount(), 0);
}

void TestFrmReminder::closingMarksEveryEntryNotified()
{
    WindowFixture fixture;
    // Closing silently must still mark every queued entry notified and empty the queue.
    QVERIFY(SendMessageToWindow(QStringLiteral("Velmora Message"), WM_CloseFormSilently, 0, 0));
    QTRY_VERIFY(!fixture.form->isVisible());
    QCOMPARE(fixture.rows.queuedCount(), 0);
    QCOMPARE(fixture.rows.reminderValue(fixture.first.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(fixture.rows.reminderValue(fixture.second.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
}

QTEST_MAIN(TestFrmReminder)
#include "tst_frm_reminder.moc"
