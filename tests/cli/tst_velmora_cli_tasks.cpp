// velmora_cli tasks: the rows of a view of the task list on the sample
// database, chosen as the list chooses them; the refusals; and the task list
// printed to a PDF in its current view.

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/task_completion.h"
#include "foundation/comm_settings.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>

using namespace velmora;
using velmora::test::ProgramResult;

namespace {

// This is the same instant as the sandbox's fake-now string, so the in-process FakeClock and the
// child process agree on today.
const DateTime kNow = DateTime::fromParts(2026, 3, 10, 9, 0);

} // namespace

// The expected rows are computed in this process with the same DataSet and completion code the
// list uses. They are then compared line by line with the first field of the output of velmora_cli
// tasks.
class TestVelmoraCliTasks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sandbox.reset(); }

    void activeViewListsTheActiveTasks();
    void linesCarryTheTasksFields();
    void badViewIsRefused_data();
    void badViewIsRefused();
    void printsTheListInItsCurrentView();

private:
    // Runs velmora_cli in the sandbox with a 60-second limit. Each call passes --db.
    ProgramResult cli(const QStringList& arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"), arguments, 60000);
    }
    // The ITaskIDs of the sample's tasks that pass the test, in the list's order.
    QStringList taskIds(const std::function<bool(DataSet*, DataSet*)>& passes)
    {
        // The clock stays faked for the whole scan, so IsTaskActive judges each task against kNow
        // and not against the machine's day.
        const velmora::test::FakeClock clock(kNow);
        auto db = DbConnection::openForReading(m_path);
        DataSet tasks(db.get());
        // IsTask <> 0 keeps tasks only; appointments are the rows with IsTask = 0.
        tasks.setSql(QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0"));
        tasks.open();
        // All recurrence patterns are opened once and passed to the predicate with the task row.
        DataSet patterns(db.get());
        patterns.setSql(QStringLiteral("SELECT * FROM IRecurrencePattern"));
        patterns.open();
        QStringList ids;
        // Tasks are visited in the dataset's order, which the CLI output must match exactly, ID by
        // ID.
        for (tasks.first(); !tasks.eof(); tasks.next())
            if (passes(&tasks, &patterns))
                ids << QString::number(tasks.fieldByName(QStringLiteral("ITaskID")).asInteger());
        return ids;
    }
    // Takes each non-empty output line up to its first tab, which is the task's ID.
    static QStringList firstColumn(const QString& out)
    {
        QStringList ids;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ids << line.section(QLatin1Char('\t'), 0, 0);
        return ids;
    }

    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
};

void TestVelmoraCliTasks::initTestCase()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    m_sandbox->setFakeNow(QStringLiteral("2026-03-10T09:00:00"));
    m_path = m_sandbox->path() + QStringLiteral("/sample.mdb");
    const ProgramResult created = velmora::test::runProgram(
        *m_sandbox, QStringLiteral("velmora_dbtool"), {QStringLiteral("--create"), m_path, QStringLiteral("--demo")}, 60000);
    QCOMPARE(created.exitCode, 0);
}

void TestVelmoraCliTasks::activeViewListsTheActiveTasks()
{
    // The active set must be non-empty and smaller than the full set, so that a view that ignores
    // the filter would fail.
    const QStringList active = taskIds([](DataSet* tasks, DataSet* patterns) { return IsTaskActive(tasks, patterns); });
    const QStringList all = taskIds([](DataSet*, DataSet*) { return true; });
    // The sample has tasks on both sides, or the comparison proves little.
    QVERIFY(!active.isEmpty() && active.size() < all.size());

    // View 3 is compared with the tasks IsTaskActive accepts, in the same order.
    const ProgramResult result = cli({QStringLiteral("tasks"), QStringLiteral("3"), QStringLiteral("--db"), m_path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(firstColumn(result.out), active);

    // Without a view: the detailed list, every task.
    const ProgramResult detailed = cli({QStringLiteral("tasks"), QStringLiteral("--db"), m_path});
    QCOMPARE(detailed.exitCode, 0);
    // Run without a view number, the command must list every task, in the same order as the full
    // scan.
    QCOMPARE(firstColumn(detailed.out), all);
}

void TestVelmoraCliTasks::linesCarryTheTasksFields()
{
    auto db = DbConnection::openForReading(m_path);
    // The completed task with the smallest ID; view 7 must print a line for it.
    const qint64 id = db->scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask <> 0 AND IsComplete <> 0"))
                          .toLongLong();
    // The expected line is built in SQL as the task's ID, due date, percent complete, importance
    // and subject, joined by tabs. DueDate plus 2415018.5 is handed to SQLite's date(), which
    // reads a number as a Julian day, so the line holds the ISO date the CLI must print.
    const QString expected =
        db->scalar(QStringLiteral("SELECT ITaskID || char(9) || date(DueDate + 2415018.5) || char(9) || "
                                  "PercentComplete || char(9) || Importance || char(9) || Subject FROM ITask "
                                  "WHERE ITaskID = ?1"),
                   {id})
            .toString();
    const ProgramResult result = cli({QStringLiteral("tasks"), QStringLiteral("7"), QStringLiteral("--db"), m_path});
    QCOMPARE(result.exitCode, 0);
    // The match is against whole output lines, so extra or missing fields fail.
    QVERIFY2(result.out.split(QLatin1Char('\n')).contains(expected), qPrintable(expected + QStringLiteral("\n") + result.out));
}

void TestVelmoraCliTasks::badViewIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The refused views are zero, a number past the last view, a word, and two view numbers at
    // once.
    QTest::addRow("zero") << QStringList{"tasks", "0"};
    QTest::addRow("past the last") << QStringList{"tasks", "9"};
    QTest::addRow("a name") << QStringList{"tasks", "active"};
    QTest::addRow("two views") << QStringList{"tasks", "2", "3"};
}

void TestVelmoraCliTasks::badViewIsRefused()
{
    QFETCH(QStringList, arguments);
    const ProgramResult result = cli(arguments << QStringLiteral("--db") << m_path);
    // A refusal exits with 2 and writes nothing to stdout.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    // After trimming, stderr must hold no newline, so the whole complaint is exactly one line.
    QCOMPARE(result.err.trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY2(result.err.contains(QStringLiteral("velmora_cli tasks: ")), qPrintable(result.err));
}

void TestVelmoraCliTasks::printsTheListInItsCurrentView()
{
    auto db = DbConnection::openForReading(m_path);
    // The count of completed tasks must match the "Tasks: N rows" summary, because the stored view
    // below is 7.
    const int complete = db->scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND IsComplete <> 0")).toInt();
    // The lowest-ID completed task's subject; only its first word is searched in the PDF.
    const QString subject =
        db->scalar(QStringLiteral("SELECT Subject FROM ITask WHERE IsTask <> 0 AND IsComplete <> 0 ORDER BY ITaskID LIMIT 1"))
            .toString();
    QVERIFY(complete > 0);
    // The view is stored before the run, so print tasks must take the stored view and not a
    // default one.
    WriteFormCurrentView(QStringLiteral("TaskForm"), 7); // Completed Tasks

    const QString pdf = m_sandbox->path() + QStringLiteral("/tasks.pdf");
    const ProgramResult result =
        cli({QStringLiteral("print"), QStringLiteral("tasks"), pdf, QStringLiteral("--db"), m_path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The row count proves which view was printed, since the full list would give a larger number.
    QVERIFY2(result.out.contains(QStringLiteral("Tasks: %1 rows").arg(complete)), qPrintable(result.out));
    // The page wraps a long subject within its column: its first word is on a line.
    const QString words = velmora::test::PdfText(pdf);
    // Only the first word is sought because wrapping can split the subject across lines in the
    // extracted text.
    QVERIFY2(words.contains(QStringLiteral("Velmora - Tasks")) && words.contains(subject.section(QLatin1Char(' '), 0, 0)),
             qPrintable(words));
    // Printing never changes the stored view.
    QCOMPARE(ReadFormCurrentView(QStringLiteral("TaskForm")), 7);
}

QTEST_MAIN(TestVelmoraCliTasks)
#include "tst_velmora_cli_tasks.moc"
