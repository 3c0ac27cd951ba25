// Selected holidays turned into all-day appointments: each day once however
// often it is asked and whatever the appointments query holds, past days
// and other years' single dates left out, the appointment's fields, and the
// calendar told of each new item.

#include "components/grid_selection.h"
#include "datastore/dataset.h"
#include "platform/window_bus.h"
#include "tests/lists/reference_database.h"
#include "tests/support/debug_capture.h"
#include "velmora/lists/holiday_appointments.h"

#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace velmora;

namespace {

// The eight columns addHoliday inserts; an invalid date stores NULL in HolidayDate.
struct HolidayRow {
    QString name;
    QString region;
    int type;
    int month;
    int day;
    int instance;
    int weekMask;
    QDate date; // type 3
};

} // namespace

class TestHolidayAppointments : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from an empty reference database; each test adds only the holidays it
    // needs.
    void init() { m_db = std::make_unique<test::ReferenceDatabase>(); }
    void cleanup() { m_db.reset(); }

    void eachDayIsAddedOnce_data();
    void eachDayIsAddedOnce();
    void pastDaysAndOtherYearsAreLeftOut_data();
    void pastDaysAndOtherYearsAreLeftOut();
    void appointmentFieldsAndCalendarNotice();
    void failedStoreEndsTheWalk();

private:
    void addHoliday(const HolidayRow& row)
    {
        m_db->insert(QStringLiteral("INSERT INTO Holidays (Name, PlaceName, HolidayType, MonthOfYear, DayOfMonth, "
                                    "Instance, WeekMask, HolidayDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                     {row.name, row.region, row.type, row.month, row.day, row.instance, row.weekMask,
                      row.date.isValid() ? QVariant(DateTime::fromDate(row.date).toDays()) : QVariant()});
        // The query is reopened after each insert so select can locate the new row.
        m_db->dm().OpenQuery(m_db->dm().qryHolidays());
    }
    // The holidays of those names, selected as the grid hands them over.
    void select(ListGridSelection& selection, const QStringList& names)
    {
        DataSet* holidays = m_db->dm().qryHolidays();
        for (const QString& name : names) {
            // Fails when no holiday has that name; otherwise the query's current record is that
            // holiday.
            QVERIFY(holidays->locate(QStringLiteral("Name"), name));
            // The current record's number less one is the row given to the selection.
            selection.addRow(holidays->recNo() - 1);
        }
    }
    HolidayAppointmentsResult add(const QStringList& names, int year)
    {
        ListGridSelection selection;
        select(selection, names);
        // The selection holds query rows, as the grid would pass them.
        HolidayAppointmentsResult result = AddHolidaysToAppointments(m_db->dm(), &selection, year);
        // The walk leaves the grid and the query as it found them.
        [&] {
            QCOMPARE(selection.updateDepth(), 0);
            QVERIFY(!m_db->dm().qryHolidays()->controlsDisabled());
        }();
        return result;
    }
    int appointmentsNamed(const QString& subject)
    {
        // Counts only appointments, IsTask 0, with that subject.
        return m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0 AND Subject = ?1"), {subject})
            .toInt();
    }
    QList<QDate> startDays(const QString& subject)
    {
        QList<QDate> days;
        // The inner ORDER BY puts the days in date order; with no matching row the result is NULL,
        // which converts to an empty string.
        const QString all = m_db->value(QStringLiteral("SELECT group_concat(StartDate, '|') FROM (SELECT StartDate FROM "
                                                       "ITask WHERE Subject = ?1 ORDER BY StartDate)"),
                                        {subject})
                                .toString();
        // SkipEmptyParts turns that empty string into an empty list rather than one bad day.
        for (const QString& day : all.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            days << DateTime::fromDays(day.toDouble()).date();
        return days;
    }

    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestHolidayAppointments::eachDayIsAddedOnce_data()
{
    QTest::addColumn<QString>("before");
    QTest::addRow("nothing in the calendar yet") << QString();
    // The query shows none of the holidays' appointments.
    QTest::addRow("appointments query filtered") << QStringLiteral("filter");
    QTest::addRow("appointments query closed") << QStringLiteral("closed after the first");
    // Added before by hand, at a time of that day.
    QTest::addRow("stored with a time") << QStringLiteral("timed");
}

void TestHolidayAppointments::eachDayIsAddedOnce()
{
    QFETCH(QString, before);
    // Founders' Day falls every 2 June; Harvest Monday, type 2, on the second Monday of October.
    addHoliday({QStringLiteral("Founders' Day"), QStringLiteral("North"), 1, 6, 2, 1, 2, {}});
    addHoliday({QStringLiteral("Harvest Monday"), QStringLiteral("South"), 2, 10, 1, 2, 2, {}});
    DataSet* appointments = m_db->dm().qryAppointments();
    // The filter matches no row, so the open query holds none of the appointments the first run
    // stores.
    if (before == QLatin1String("filter"))
        m_db->dm().OpenQuery(appointments, QString(), QStringLiteral("Subject = 'Nothing of the kind'"));
    // An appointment for Founders' Day on 2 June 2024 from 10:00 to 11:00, so the same day is
    // already taken, only not at midnight.
    if (before == QLatin1String("timed"))
        m_db->insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, PlaceName, StartDate, DueDate) "
                                    "VALUES (0, 'Founders'' Day', 'North', ?1, ?2)"),
                     {DateTime::fromParts(2024, 6, 2, 10, 0).toDays(), DateTime::fromParts(2024, 6, 2, 11, 0).toDays()});

    const QStringList both{QStringLiteral("Founders' Day"), QStringLiteral("Harvest Monday")};
    const HolidayAppointmentsResult first = add(both, 2024);
    QVERIFY(first.ok());
    // The timed appointment counts as the day already added, leaving only Harvest Monday to add.
    QCOMPARE(first.added.size(), before == QLatin1String("timed") ? 1 : 2);
    // The query is closed between the two runs.
    if (before == QLatin1String("closed after the first"))
        appointments->close();
    const HolidayAppointmentsResult second = add(both, 2024);
    // Asked again, nothing is added whatever the query holds.
    QCOMPARE(second.added.size(), 0);
    // The two holidays are reported as skipped only while the query is open; for the closed query
    // the skipped list is not checked.
    if (appointments->isActive())
        QCOMPARE(second.skipped.size(), 2);

    // Exactly one Founders' Day appointment, the timed one in that case.
    QCOMPARE(appointmentsNamed(QStringLiteral("Founders' Day")), 1);
    // 1 October 2024 is a Tuesday, so the Mondays fall on the 7th and 14th; the second one is 14
    // October.
    QCOMPARE(startDays(QStringLiteral("Harvest Monday")), QList<QDate>{QDate(2024, 10, 14)});
}

void TestHolidayAppointments::pastDaysAndOtherYearsAreLeftOut_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    // For each row the appointments expected after asking this year and the next, twice over.
    QTest::addColumn<QList<QDate>>("added"); // asked for this year, then the next

    const QList<QDate> none;
    // This year's 1 January is past; the next one is added, and only once.
    QTest::addRow("new year's eve") << QDateTime(QDate(2024, 12, 31), QTime(18, 0)) << 1 << QDate()
                                    << QList<QDate>{QDate(2025, 1, 1)};
    // A holiday on today is still added.
    QTest::addRow("fixed day today") << QDateTime(QDate(2024, 1, 1), QTime(23, 59)) << 1 << QDate()
                                     << QList<QDate>{QDate(2024, 1, 1), QDate(2025, 1, 1)};
    QTest::addRow("single date today") << QDateTime(QDate(2024, 3, 14), QTime(9, 0)) << 3 << QDate(2024, 3, 14)
                                       << QList<QDate>{QDate(2024, 3, 14)};
    // A day before today is never added.
    QTest::addRow("single date past") << QDateTime(QDate(2024, 3, 14), QTime(9, 0)) << 3 << QDate(2024, 3, 13)
                                      << none;
    // Asking for the next year adds a single date that falls in it.
    QTest::addRow("single date next year") << QDateTime(QDate(2024, 3, 14), QTime(9, 0)) << 3 << QDate(2025, 2, 1)
                                           << QList<QDate>{QDate(2025, 2, 1)};
    // Only this year and the next are asked for, so 2026 is never reached.
    QTest::addRow("single date two years on") << QDateTime(QDate(2024, 3, 14), QTime(9, 0)) << 3 << QDate(2026, 2, 1)
                                              << none;
}

void TestHolidayAppointments::pastDaysAndOtherYearsAreLeftOut()
{
    QFETCH(QDateTime, now);
    QFETCH(int, type);
    QFETCH(QDate, date);
    QFETCH(QList<QDate>, added);
    m_db->clock().set(DateTime::fromQDateTime(now));
    // Every row is a holiday on 1 January; for type 3 the given date is what counts.
    addHoliday({QStringLiteral("Holiday"), QStringLiteral("North"), type, 1, 1, 1, 2, date});
    const int year = now.date().year();
    // Two rounds of the same requests, so repeats must add nothing.
    for (int round = 0; round < 2; ++round) {
        add({QStringLiteral("Holiday")}, year);
        add({QStringLiteral("Holiday")}, year + 1);
    }
    QCOMPARE(startDays(QStringLiteral("Holiday")), added);
}

void TestHolidayAppointments::appointmentFieldsAndCalendarNotice()
{
    // Listens under the name Calendar, as the code adding appointments tells the calendar; the spy
    // records each notice.
    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QSignalSpy posted(&calendar, &platform::WindowBusListener::posted);
    addHoliday({QStringLiteral("Founders' Day"), QStringLiteral("North"), 1, 6, 2, 1, 2, {}});
    addHoliday({QStringLiteral("Harvest Monday"), QStringLiteral("South"), 2, 10, 1, 2, 2, {}});
    // 30 February has no day: told, and the walk goes on.
    addHoliday({QStringLiteral("Leap Day"), QStringLiteral("North"), 1, 2, 30, 1, 2, {}});

    const HolidayAppointmentsResult result =
        add({QStringLiteral("Founders' Day"), QStringLiteral("Harvest Monday"), QStringLiteral("Leap Day")}, 2024);
    QVERIFY(result.ok());
    QCOMPARE(result.added.size(), 2);
    QCOMPARE(result.skipped.size(), 1);
    QCOMPARE(result.skipped.first().name, QStringLiteral("Leap Day"));

    // From the last selected row to the first: the query is ordered by region.
    QCOMPARE(result.added.first().name, QStringLiteral("Harvest Monday"));
    // QTRY waits, as the notices may arrive through the event loop.
    QTRY_COMPARE(posted.size(), 2);
    for (int index = 0; index < 2; ++index)
        QCOMPARE(posted[index], (QVariantList{2187, result.added[index].itemId, qint64(2000)}));

    DbConnection& db = m_db->db();
    // Added last, Founders' Day comes from the first selected row.
    const qint64 key = result.added.last().itemId;
    auto field = [&](const char* name) {
        return db.scalar(QStringLiteral("SELECT %1 FROM ITask WHERE ITaskID = ?1").arg(QLatin1String(name)), {key});
    };
    QCOMPARE(field("Subject").toString(), QStringLiteral("Founders' Day"));
    QCOMPARE(field("PlaceName").toString(), QStringLiteral("North"));
    QCOMPARE(field("Categories").toString(), QStringLiteral("Holiday"));
    // An all-day appointment starts at midnight of the holiday and is due at midnight of the next
    // day.
    QCOMPARE(DateTime::fromDays(field("StartDate").toDouble()), DateTime::fromParts(2024, 6, 2));
    QCOMPARE(DateTime::fromDays(field("DueDate").toDouble()), DateTime::fromParts(2024, 6, 3));
    QCOMPARE(field("IsAllDayEvent").toInt(), 1);
    QCOMPARE(field("Label").toLongLong(), 0xFFFFFF);
    QCOMPARE(field("Importance").toInt(), 1);
    QCOMPARE(field("IsTask").toInt(), 0);
}

void TestHolidayAppointments::failedStoreEndsTheWalk()
{
    // Collects the debug output for the check at the end.
    test::DebugCapture log;
    addHoliday({QStringLiteral("Founders' Day"), QStringLiteral("North"), 1, 6, 2, 1, 2, {}});
    addHoliday({QStringLiteral("Harvest Monday"), QStringLiteral("South"), 2, 10, 1, 2, 2, {}});
    // The trigger makes every insert into ITask abort with the given message, so the very first
    // store fails.
    QCOMPARE(sqlite3_exec(m_db->db().handle(),
                          "CREATE TRIGGER NoMoreItems BEFORE INSERT ON ITask "
                          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const HolidayAppointmentsResult result =
        add({QStringLiteral("Founders' Day"), QStringLiteral("Harvest Monday")}, 2024);
    // A failed store makes the result not ok and leaves added empty.
    QVERIFY(!result.ok());
    QVERIFY(result.added.isEmpty());
    // The first failure is told once and the rest of the walk is not tried.
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    // The message shown passes on the database's error text.
    QVERIFY2(m_db->dialogs().shown().first().text.contains(QStringLiteral("the disk is full")),
             qPrintable(m_db->dialogs().shown().first().text));
    // Neither holiday's appointment was stored.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE Categories = 'Holiday'")).toInt(), 0);
    // The failure is also written to the debug log; QTRY waits in case the line arrives later.
    QTRY_VERIFY(log.contains(QStringLiteral("AddHolidaysToAppointments(): ==== E X C E P T I O N====")));
}

QTEST_MAIN(TestHolidayAppointments)
#include "tst_holiday_appointments.moc"
