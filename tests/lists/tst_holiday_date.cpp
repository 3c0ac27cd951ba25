// The day a holiday rule gives in a year: fixed days, n-th and last
// weekdays, days a year lacks, and masks that name no single weekday; and
// the same rule read off a stored holiday row.

#include "datastore/dataset.h"
#include "tests/lists/reference_database.h"
#include "velmora/lists/holiday_date.h"

#include <QTest>

using namespace velmora;

class TestHolidayDate : public QObject {
    Q_OBJECT

private slots:
    void dateInYear_data();
    void dateInYear();
    void ruleIsReadOffTheRow();
};

void TestHolidayDate::dateInYear_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("instance");
    QTest::addColumn<int>("weekMask");
    QTest::addColumn<QDate>("holidayDate");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected"); // invalid: no such day that year

    const QDate none;
    QTest::addRow("fixed day") << 1 << 7 << 4 << 1 << 2 << none << 2025 << QDate(2025, 7, 4);
    QTest::addRow("29 February, leap year") << 1 << 2 << 29 << 1 << 2 << none << 2024 << QDate(2024, 2, 29);
    QTest::addRow("29 February, common year") << 1 << 2 << 29 << 1 << 2 << none << 2023 << none;
    QTest::addRow("30 February") << 1 << 2 << 30 << 1 << 2 << none << 2024 << none;
    // The fourth Thursday of November; the 1st of November 2024 is a Friday.
    QTest::addRow("fourth Thursday") << 2 << 11 << 1 << 4 << 16 << none << 2024 << QDate(2024, 11, 28);
    // The first Monday on the 1st itself.
    QTest::addRow("first Monday on the 1st") << 2 << 9 << 1 << 1 << 2 << none << 2025 << QDate(2025, 9, 1);
    QTest::addRow("first Sunday") << 2 << 6 << 1 << 1 << 1 << none << 2025 << QDate(2025, 6, 1);
    QTest::addRow("second Saturday") << 2 << 3 << 1 << 2 << 64 << none << 2025 << QDate(2025, 3, 8);
    // Last: the fourth when the month has no fifth, else the fifth.
    QTest::addRow("last Monday of May 2024") << 2 << 5 << 1 << 5 << 2 << none << 2024 << QDate(2024, 5, 27);
    QTest::addRow("last Monday of May 2021") << 2 << 5 << 1 << 5 << 2 << none << 2021 << QDate(2021, 5, 31);
    QTest::addRow("last Saturday of February, leap")
        << 2 << 2 << 1 << 5 << 64 << none << 2020 << QDate(2020, 2, 29);
    // Several days, or none, read as Monday.
    QTest::addRow("two days in the mask") << 2 << 5 << 1 << 1 << (4 | 16) << none << 2024 << QDate(2024, 5, 6);
    QTest::addRow("empty mask") << 2 << 5 << 1 << 1 << 0 << none << 2024 << QDate(2024, 5, 6);
    QTest::addRow("instance out of range") << 2 << 5 << 1 << 0 << 2 << none << 2024 << none;
    // A single date is its own date, whatever year is asked for.
    QTest::addRow("single date") << 3 << 1 << 1 << 1 << 2 << QDate(2024, 8, 15) << 2025 << QDate(2024, 8, 15);
    QTest::addRow("unknown type") << 4 << 1 << 1 << 1 << 2 << QDate(2024, 8, 15) << 2024 << none;
}

void TestHolidayDate::dateInYear()
{
    QFETCH(int, type);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, instance);
    QFETCH(int, weekMask);
    QFETCH(QDate, holidayDate);
    QFETCH(int, year);
    QFETCH(QDate, expected);
    const HolidayRule rule{type, day, month, instance, weekMask, holidayDate};
    QCOMPARE(HolidayDateInYear(rule, year), expected);
}

void TestHolidayDate::ruleIsReadOffTheRow()
{
    test::ReferenceDatabase db;
    db.insert(QStringLiteral("INSERT INTO Holidays (Name, PlaceName, HolidayType, MonthOfYear, DayOfMonth, Instance, "
                             "WeekMask, HolidayDate) VALUES ('Memorial Day', 'North', 2, 5, 1, 5, 2, NULL)"));
    db.insert(QStringLiteral("INSERT INTO Holidays (Name, PlaceName, HolidayType, MonthOfYear, DayOfMonth, Instance, "
                             "WeekMask, HolidayDate) VALUES ('Opening', 'North', 3, 1, 1, 1, 2, ?1)"),
              {DateTime::fromParts(2024, 6, 3, 14, 30).toDays()});
    DataSet* holidays = db.dm().qryHolidays();
    db.dm().OpenQuery(holidays);
    QVERIFY(holidays->locate(QStringLiteral("Name"), QStringLiteral("Memorial Day")));
    QCOMPARE(HolidayDateInYear(holidays, 2021), QDate(2021, 5, 31));
    // The date part of a date stored with a time.
    QVERIFY(holidays->locate(QStringLiteral("Name"), QStringLiteral("Opening")));
    QCOMPARE(HolidayDateInYear(holidays, 2024), QDate(2024, 6, 3));
}

QTEST_MAIN(TestHolidayDate)
#include "tst_holiday_date.moc"
