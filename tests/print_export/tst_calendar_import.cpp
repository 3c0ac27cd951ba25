// Reading iCalendar files: a hand-written file in the shape other programs
// write (folded lines, a zone of its own, an all-day event, an alarm, a
// to-do, a journal entry, an unknown component, X- properties) with every
// item and field accounted for; a second import adding nothing; a newer
// SEQUENCE updating in place; malformed files refused by line with nothing
// written; and a cancelled import rolled back.

#include "datastore/dataset.h"
#include "datastore/link_segments.h"
#include "tests/calendar/calendar_database.h"
#include "velmora/print_export/calendar_export.h"
#include "velmora/print_export/calendar_import.h"

#include <QFile>
#include <QTimeZone>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Local wall-clock text of a moment in New York.
QString newYork(int year, int month, int day, int hour, int minute)
{
    // Builds the moment in the America/New_York zone, then shows it in the test machine's own
    // zone, because the stored times are compared in local wall-clock terms; the expected text
    // therefore depends on the zone the tests run in.
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute), QTimeZone("America/New_York"));
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Same as newYork but for a UTC moment, giving the local wall-clock text expected for events
// written with a trailing Z.
QString utc(int year, int month, int day, int hour, int minute)
{
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A zone defined inside the file: standard and daylight rules that the zoned event in the fixture
// refers to by its TZID.
const char kZone[] = "BEGIN:VTIMEZONE\n"
                     "TZID:America/New_York\n"
                     "BEGIN:STANDARD\n"
                     "DTSTART:19701101T020000\n"
                     "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
                     "TZOFFSETFROM:-0400\n"
                     "TZOFFSETTO:-0500\n"
                     "TZNAME:EST\n"
                     "END:STANDARD\n"
                     "BEGIN:DAYLIGHT\n"
                     "DTSTART:19700308T020000\n"
                     "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
                     "TZOFFSETFROM:-0500\n"
                     "TZOFFSETTO:-0400\n"
                     "TZNAME:EDT\n"
                     "END:DAYLIGHT\n"
                     "END:VTIMEZONE\n";

// A byte-order mark and LF line ends, as some programs write them.
QByteArray fixture(int zonedSequence = 0, const QString& zonedSummary = QStringLiteral("Call with New\n  York office"))
{
    // The default summary holds a newline followed by two spaces, which is a folded line:
    // unfolding drops the newline and one space, so "New\n  York" reads back as "New York".
    QByteArray text = "\xEF\xBB\xBF"
                      "BEGIN:VCALENDAR\n"
                      "VERSION:2.0\n"
                      "PRODID:-//Example Corp.//Hand written//EN\n"
                      "X-WR-CALNAME:Fixture\n";
    // The zone goes ahead of the components that use it.
    text += kZone;
    text += "BEGIN:VEVENT\n"
            "UID:zoned@example.com\n"
            "DTSTAMP:20270101T120000Z\n";
    // SEQUENCE comes from the caller so higherSequenceUpdatesInPlace can write the same event as
    // older, equal or newer.
    text += "SEQUENCE:" + QByteArray::number(zonedSequence) + "\n";
    text += "DTSTART;TZID=America/New_York:20270115T090000\n"
            "DTEND;TZID=America/New_York:20270115T100000\n";
    // The summary is spliced in as UTF-8 text; a caller's newline followed by a space folds the
    // line.
    text += "SUMMARY:" + zonedSummary.toUtf8() + "\n";
    // Seven components follow the zoned event's tail: four events in all, a to-do, a journal entry
    // and a VFREEBUSY, which is expected to be the one skipped item. X-MS-OLK-CONFTYPE and
    // X-ALT-DESC are the unknown properties the report counts. The third event has no DTEND, only
    // DURATION, and an alarm; the fourth has no UID and no zone, so its times are floating.
    text += "DESCRIPTION:\n"
            "LOCATION:Room 4\n"
            "CATEGORIES:Business,Phone Calls\n"
            "X-MS-OLK-CONFTYPE:0\n"
            "END:VEVENT\n"
            "BEGIN:VEVENT\n"
            "UID:allday@example.com\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART;VALUE=DATE:20270120\n"
            "DTEND;VALUE=DATE:20270122\n"
            "SUMMARY:Company retreat\n"
            "TRANSP:TRANSPARENT\n"
            "END:VEVENT\n"
            "BEGIN:VEVENT\n"
            "UID:alarm@example.com\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART:20270122T140000Z\n"
            "DURATION:PT45M\n"
            "SUMMARY:Dentist\n"
            "CLASS:PRIVATE\n"
            "BEGIN:VALARM\n"
            "ACTION:DISPLAY\n"
            "DESCRIPTION:Dentist\n"
            "TRIGGER:-PT15M\n"
            "END:VALARM\n"
            "END:VEVENT\n"
            "BEGIN:VEVENT\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART:20270125T080000\n"
            "DTEND:20270125T083000\n"
            "SUMMARY:Floating without UID\n"
            "X-ALT-DESC;FMTTYPE=text/html:<p>x</p>\n"
            "END:VEVENT\n"
            "BEGIN:VTODO\n"
            "UID:todo@example.com\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART:20270110T090000\n"
            "DUE:20270112T170000\n"
            "SUMMARY:File the report\n"
            "PERCENT-COMPLETE:40\n"
            "STATUS:IN-PROCESS\n"
            "PRIORITY:1\n"
            "END:VTODO\n"
            "BEGIN:VJOURNAL\n"
            "UID:journal@example.com\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART;VALUE=DATE:20270105\n"
            "SUMMARY:Meeting minutes\n"
            "DESCRIPTION:Agreed on the budget.\\nNext meeting in März.\n"
            "END:VJOURNAL\n"
            "BEGIN:VFREEBUSY\n"
            "UID:busy@example.com\n"
            "DTSTAMP:20270101T120000Z\n"
            "DTSTART:20270101T000000Z\n"
            "DTEND:20270102T000000Z\n"
            "END:VFREEBUSY\n"
            "END:VCALENDAR\n";
    // The fixture is plain bytes; writeFile stores them unchanged, so the byte-order mark and LF
    // line ends reach the importer as written.
    return text;
}

// Returns an empty path when the file cannot be opened for writing, so the import is then handed a
// path that does not exist.
QString writeFile(Sandbox& sandbox, const QString& name, const QByteArray& bytes)
{
    const QString path = sandbox.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

// Turns a stored day count into minute-precision local text; a null value gives an empty string,
// so a missing date fails the comparison instead of reading as day zero.
QString minuteText(const QVariant& days)
{
    return days.isNull() ? QString()
                         : DateTime::fromDays(days.toDouble()).toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Imports are run against a fresh CalendarDatabase in each test, so no test sees another's rows.
class TestCalendarImport : public QObject {
    Q_OBJECT

private slots:
    void everyItemIsAccountedFor_data();
    void everyItemIsAccountedFor();
    void reportCountsEachItemOnce();
    void secondImportAddsNothing();
    void higherSequenceUpdatesInPlace();
    void malformedFileIsRefusedByLine_data();
    void malformedFileIsRefusedByLine();
    void cancelRollsBack();
    void seriesKeepsItsDeletedAndChangedOccurrences();
    void vCalendarFileIsRead();
    void exportedFileReadsBackWhole();
    void recurringTaskKeepsItsOccurrences();
};

// One row per event in the fixture, each checked for times, all-day flag, reminder and one further
// column.
void TestCalendarImport::everyItemIsAccountedFor_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<int>("reminderMinutes"); // -1: none
    QTest::addColumn<QString>("other");       // field=value the row also holds
    // The folded summary must come back unfolded; the stored CATEGORIES list "Business,Phone
    // Calls" is expected as "Business, Phone Calls", with a space after each comma.
    QTest::addRow("zone of its own, folded summary, empty description")
        << "Call with New York office" << newYork(2027, 1, 15, 9, 0) << newYork(2027, 1, 15, 10, 0) << false << -1
        << "Categories=Business, Phone Calls";
    // DTEND 2027-01-22 is kept as the finish at midnight; TRANSP:TRANSPARENT is expected to give
    // BusyStatus 0.
    QTest::addRow("all-day over two days, free time")
        << "Company retreat" << "2027-01-20 00:00" << "2027-01-22 00:00" << true << -1 << "BusyStatus=0";
    // The finish is derived from DURATION: 14:00Z plus PT45M is 14:45Z; TRIGGER:-PT15M gives 15
    // minutes, and CLASS:PRIVATE gives IsPrivate 1.
    QTest::addRow("UTC with a duration and an alarm") << "Dentist" << utc(2027, 1, 22, 14, 0)
                                                       << utc(2027, 1, 22, 14, 45) << false << 15 << "IsPrivate=1";
    // Floating times are not converted, so 08:00 in the file is 08:00 in the database whatever the
    // machine's zone; BusyStatus is expected to be 2 when no TRANSP is given.
    QTest::addRow("floating time without UID")
        << "Floating without UID" << "2027-01-25 08:00" << "2027-01-25 08:30" << false << -1 << "BusyStatus=2";
}

void TestCalendarImport::everyItemIsAccountedFor()
{
    QFETCH(QString, subject);
    QFETCH(QString, start);
    QFETCH(QString, finish);
    QFETCH(bool, allDay);
    QFETCH(int, reminderMinutes);
    QFETCH(QString, other);

    CalendarDatabase db;
    // Each data row imports the whole fixture again into its own database.
    const ImportReport report = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "fixture.ics", fixture()));
    QVERIFY2(report.succeeded(), qPrintable(report.summary()));
    // IsTask = 0 keeps the search to events, so the to-do cannot match a subject.
    const QVariant id = db.value(QStringLiteral("SELECT ITaskID FROM ITask WHERE Subject = ?1 AND IsTask = 0"), {subject});
    QVERIFY2(!id.isNull(), qPrintable(subject));
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT StartDate FROM ITask WHERE ITaskID = ?1"), {id})), start);
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {id})), finish);
    QCOMPARE(db.value(QStringLiteral("SELECT IsAllDayEvent FROM ITask WHERE ITaskID = ?1"), {id}).toBool(), allDay);
    const QVariant minutes = db.value(QStringLiteral("SELECT r.ReminderMinutesBeforeStart FROM ITask t JOIN Reminders r "
                                                     "ON r.ReminderID = t.ReminderID WHERE t.ITaskID = ?1 AND t.HasReminder <> 0"),
                                      {id});
    QCOMPARE(minutes.isNull() ? -1 : minutes.toInt(), reminderMinutes);
    // "Field=value": the first section names the column and everything after the first '=' is the
    // value expected.
    const QString field = other.section(QLatin1Char('='), 0, 0);
    // The column name is spliced into the query text, since a column cannot be a bound parameter.
    QCOMPARE(db.value(QStringLiteral("SELECT %1 FROM ITask WHERE ITaskID = ?1").arg(field), {id}).toString(),
             other.section(QLatin1Char('='), 1));
    // Each keeps a UID, made up when the file gave none.
    QVERIFY(!LinkSegmentValue(db.value(QStringLiteral("SELECT LinkInfo FROM ITask WHERE ITaskID = ?1"), {id}).toString(),
                              QLatin1String(kInterchangeUidTag))
                 .isEmpty());
}

// One import of the fixture: six items written, the VFREEBUSY skipped, and the to-do and journal
// fields checked.
void TestCalendarImport::reportCountsEachItemOnce()
{
    CalendarDatabase db;
    const ImportReport report = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "fixture.ics", fixture()));
    // Seven components, six stored and one skipped; unknown properties are reported but do not
    // count as skipped items.
    QCOMPARE(report.summary(), QStringLiteral("6 imported, 0 updated, 1 skipped"));
    // The first skip reason names the skipped component; the last lists each unknown property with
    // how often it was seen.
    QVERIFY2(report.skipReasons.value(0).contains(QStringLiteral("VFREEBUSY")), qPrintable(report.skipReasons.join('\n')));
    QVERIFY2(report.skipReasons.last().contains(QStringLiteral("X-MS-OLK-CONFTYPE (1)"))
                 && report.skipReasons.last().contains(QStringLiteral("X-ALT-DESC (1)")),
             qPrintable(report.skipReasons.join('\n')));

    // The to-do and the journal entry.
    QCOMPARE(db.value(QStringLiteral("SELECT Subject || '|' || PercentComplete || '|' || Status || '|' || Importance "
                                     "|| '|' || IsComplete FROM ITask WHERE IsTask <> 0"))
                 .toString(),
             QStringLiteral("File the report|40|1|2|0"));
    // DUE, not DTEND, sets a to-do's DueDate; its time is floating, so it stays 17:00.
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT DueDate FROM ITask WHERE IsTask <> 0"))),
             QStringLiteral("2027-01-12 17:00"));
    // The journal entry lands in Notes, with the escaped \n turned into a real newline and the
    // UTF-8 text kept.
    QCOMPARE(db.value(QStringLiteral("SELECT Subject || '|' || Body FROM Notes")).toString(),
             QStringLiteral("Meeting minutes|Agreed on the budget.\nNext meeting in März."));
}

void TestCalendarImport::secondImportAddsNothing()
{
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "fixture.ics", fixture());
    QVERIFY(ImportCalendarFile(db.dm(), path).succeeded());
    const qint64 items = db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong();
    const ImportReport again = ImportCalendarFile(db.dm(), path);
    // All seven skipped on the second run: six already known by UID, plus the VFREEBUSY again.
    QCOMPARE(again.summary(), QStringLiteral("0 imported, 0 updated, 7 skipped"));
    // The item that had no UID is found again too, through the UID made up and stored on the first
    // import.
    QVERIFY(again.skipReasons.filter(QStringLiteral("already imported")).size() == 6);
    // Neither the item count nor the note count grows.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong(), items);
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Notes")).toLongLong(), 1);
}

// An item is updated only when its SEQUENCE is higher than the one stored; an equal SEQUENCE
// leaves it alone even if the text changed.
void TestCalendarImport::higherSequenceUpdatesInPlace()
{
    CalendarDatabase db;
    QVERIFY(ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "first.ics", fixture())).succeeded());
    // The row kept from the first import, so the update can be checked to reuse it instead of
    // adding a new one.
    const QVariant id = db.value(QStringLiteral("SELECT ITaskID FROM ITask WHERE Subject = 'Call with New York office'"));

    // SEQUENCE 0 again with a new summary: not newer, so nothing is updated.
    const ImportReport same = ImportCalendarFile(
        db.dm(), writeFile(db.sandbox(), "same.ics", fixture(0, QStringLiteral("Renamed but not newer"))));
    QCOMPARE(same.updated, 0);
    // SEQUENCE 2 is newer, so the zoned event is updated; the other five items are known and
    // skipped, plus the VFREEBUSY, giving six.
    const ImportReport newer =
        ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "newer.ics", fixture(2, QStringLiteral("Call moved"))));
    QCOMPARE(newer.summary(), QStringLiteral("0 imported, 1 updated, 6 skipped"));
    // The same ITaskID now carries the new summary, so the update happened in place.
    QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {id}).toString(),
             QStringLiteral("Call moved"));
    // Still four events: the update neither added a row nor lost one.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0")).toLongLong(), 4);
}

// Each row is a file and the line the error is expected on.
void TestCalendarImport::malformedFileIsRefusedByLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    // Seven good lines with CRLF ends; each malformed row builds on them, so its error line is
    // counted from 8.
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a@example.com\r\n"
                            "DTSTART:20270101T090000\r\nSUMMARY:First\r\nEND:VEVENT\r\n";
    QTest::addRow("cut short inside an event")
        << head + "BEGIN:VEVENT\r\nUID:b@example.com\r\nDTSTART:2027" << 8;
    QTest::addRow("no END:VCALENDAR") << head << 1;
    QTest::addRow("not UTF-8") << head + "BEGIN:VEVENT\r\nSUMMARY:Caf\xE9\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" << 9;
    QTest::addRow("a line that is no property")
        << head + "BEGIN:VEVENT\r\nthis is prose\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" << 9;
    QTest::addRow("END closing the wrong component") << head + "BEGIN:VTODO\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n" << 9;
}

void TestCalendarImport::malformedFileIsRefusedByLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    CalendarDatabase db;
    const ImportReport report = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "bad.ics", text));
    QVERIFY(!report.succeeded());
    QCOMPARE(report.errorLine, line);
    // The summary must begin with "Line N: " so the user is told where to look.
    QVERIFY2(report.summary().startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(report.summary()));
    QCOMPARE(report.imported, 0);
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong(), 0);
}

// The progress callback returning false stops the import and undoes everything already written.
void TestCalendarImport::cancelRollsBack()
{
    CalendarDatabase db;
    QList<int> seen;
    const ImportReport report =
        ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "fixture.ics", fixture()), [&](int done, int total) {
            seen << done;
            return !(done == 3 && total == 7);
        });
    QVERIFY(report.cancelled);
    // The callback is not called again after it refused.
    QCOMPARE(seen, (QList<int>{1, 2, 3}));
    // No items and no reminders remain, so anything written before the refusal was rolled back.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong(), 0);
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Reminders")).toLongLong(), 0);
    // The data module shows what the file holds: nothing.
    QCOMPARE(db.dm().qryAppointments()->recordCount(), 0);
}

// A weekly series with one date excluded and one occurrence moved, given as two VEVENTs with the
// same UID.
void TestCalendarImport::seriesKeepsItsDeletedAndChangedOccurrences()
{
    CalendarDatabase db;
    // RRULE MO,WE with COUNT=6 from Monday 2027-01-04 gives Jan 4, 6, 11, 13, 18 and 20; EXDATE
    // removes Jan 11, and the RECURRENCE-ID event moves Jan 13 from 09:00 to 11:00.
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:weekly@example.com\r\nDTSTAMP:20270101T000000Z\r\n"
                            "DTSTART:20270104T090000\r\nDTEND:20270104T093000\r\nSUMMARY:Stand-up\r\n"
                            "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6\r\nEXDATE:20270111T090000\r\n"
                            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:weekly@example.com\r\nDTSTAMP:20270101T000000Z\r\n"
                            "RECURRENCE-ID:20270113T090000\r\nDTSTART:20270113T110000\r\nDTEND:20270113T113000\r\n"
                            "SUMMARY:Stand-up (moved)\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const ImportReport report = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "series.ics", text));
    // Two items: the series and its moved occurrence; the EXDATE is no item of its own.
    QCOMPARE(report.summary(), QStringLiteral("2 imported, 0 updated, 0 skipped"));
    // The stored pattern as text; Occurrences 6 comes from COUNT=6.
    QCOMPARE(db.value(QStringLiteral("SELECT RecurrenceType || '/' || Interval || '/' || DayOfWeekMask || '/' || "
                                     "EndType || '/' || Occurrences FROM IRecurrencePattern"))
                 .toString(),
             QStringLiteral("1/1/10/1/6"));
    // The end date is the sixth occurrence, Wednesday Jan 20, derived from the count as traced
    // above.
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT PatternEndDate FROM IRecurrencePattern"))),
             QStringLiteral("2027-01-20 00:00"));
    // One deleted occurrence and one moved, as the calendar writes them.
    QCOMPARE(db.value(QStringLiteral("SELECT group_concat(date(OriginalDate + 2415018.5) || ':' || IsDeleted, ' ') "
                                     "FROM (SELECT * FROM Exceptions ORDER BY OriginalDate)"))
                 .toString(),
             QStringLiteral("2027-01-11:1 2027-01-13:0"));
    // The row with RecurrenceState 4 is the moved occurrence, carrying its new start and its own
    // subject.
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT StartDate FROM ITask WHERE RecurrenceState = 4"))),
             QStringLiteral("2027-01-13 11:00"));
    QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM ITask WHERE RecurrenceState = 4")).toString(),
             QStringLiteral("Stand-up (moved)"));
    // Exactly one row carries RecurrenceState 3.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE RecurrenceState = 3")).toLongLong(), 1);

    // Again: the series is known, its changed occurrence with it.
    const ImportReport again = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "series.ics", text));
    // Both the series and its changed occurrence are recognised, so no duplicate exception rows
    // are added.
    QCOMPARE(again.summary(), QStringLiteral("0 imported, 0 updated, 2 skipped"));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Exceptions")).toLongLong(), 2);
}

// A version 1.0 file with no UIDs and no DTSTAMP still imports both its event and its to-do.
void TestCalendarImport::vCalendarFileIsRead()
{
    CalendarDatabase db;
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:-//Old phone//EN\r\n"
                            "BEGIN:VEVENT\r\nDTSTART:20270118T073000\r\nDTEND:20270118T080000\r\n"
                            "SUMMARY:Breakfast\r\nEND:VEVENT\r\n"
                            "BEGIN:VTODO\r\nDUE:20270119T120000\r\nSUMMARY:Call back\r\nEND:VTODO\r\n"
                            "END:VCALENDAR\r\n";
    // The .vcs name is passed as is; the VERSION line inside the file is what says 1.0.
    const ImportReport report = ImportCalendarFile(db.dm(), writeFile(db.sandbox(), "phone.vcs", text));
    QCOMPARE(report.summary(), QStringLiteral("2 imported, 0 updated, 0 skipped"));
    // Floating times, so the wall-clock text is as written.
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT StartDate FROM ITask WHERE Subject = 'Breakfast'"))),
             QStringLiteral("2027-01-18 07:30"));
    QCOMPARE(minuteText(db.value(QStringLiteral("SELECT DueDate FROM ITask WHERE Subject = 'Call back'"))),
             QStringLiteral("2027-01-19 12:00"));
}

// What the export writes of every kind of item comes back the same.
void TestCalendarImport::exportedFileReadsBackWhole()
{
    // One line per item, ordered by subject, with nulls as empty text and '-' for no reminder, so
    // two databases compare as one string.
    const QString rows = QStringLiteral(
        "SELECT group_concat(line, ' | ') FROM (SELECT IsTask || ';' || Subject || ';' || IFNULL(Body, '') || ';' || "
        "IFNULL(StartDate, '') || ';' || IFNULL(DueDate, '') || ';' || IsAllDayEvent || ';' || IFNULL(Categories, '') "
        "|| ';' || PercentComplete || ';' || Status || ';' || Importance || ';' || IsPrivate || ';' || "
        "IFNULL((SELECT ReminderMinutesBeforeStart FROM Reminders r WHERE r.ReminderID = ITask.ReminderID), '-') "
        "AS line FROM ITask ORDER BY Subject)");
    const QString notes = QStringLiteral("SELECT group_concat(Subject || ';' || Body, ' | ') FROM Notes");
    CalendarDatabase first;
    // The first database is filled from the fixture, which has every kind of item.
    QVERIFY(ImportCalendarFile(first.dm(), writeFile(first.sandbox(), "fixture.ics", fixture())).succeeded());
    const QString path = first.sandbox().path() + QStringLiteral("/everything.ics");
    // No parts argument, so events, tasks and notes are all written.
    const CalendarExportResult written = ExportCalendarFile(first.dm(), path);
    QVERIFY2(written.ok(), qPrintable(written.error));
    // The VFREEBUSY was never stored, so only four events, one task and one note can be exported.
    QCOMPARE(written.summary(path), QStringLiteral("4 events, 1 tasks and 1 notes written to %1").arg(path));

    CalendarDatabase second;
    const ImportReport report = ImportCalendarFile(second.dm(), path);
    // Nothing skipped: the exported file holds no component or property the importer leaves out.
    QCOMPARE(report.summary(), QStringLiteral("6 imported, 0 updated, 0 skipped"));
    // Every listed column of every item, and every note, must match between the two databases.
    QCOMPARE(second.value(rows).toString(), first.value(rows).toString());
    QCOMPARE(second.value(notes).toString(), first.value(notes).toString());
    // The same UIDs: the first database's file is known to the second.
    QCOMPARE(ImportCalendarFile(second.dm(), path).imported, 0);
}

// A task series with one occurrence deleted and one moved goes through a
// file and comes back as the same rows.
void TestCalendarImport::recurringTaskKeepsItsOccurrences()
{
    // Minutes, not days: the two databases reach the same moment by
    // different sums.
    const QString tasks = QStringLiteral(
        "SELECT group_concat(line, ' | ') FROM (SELECT RecurrenceState || ';' || Subject || ';' || "
        "CAST(round(StartDate * 1440) AS INTEGER) || ';' || CAST(round(DueDate * 1440) AS INTEGER) || ';' || "
        "IFNULL((SELECT p.Subject FROM ITask p WHERE p.ITaskID = ITask.ParentID), '-') AS line "
        "FROM ITask WHERE IsTask <> 0 ORDER BY RecurrenceState, StartDate)");
    // Each exception's original date with its deleted flag and the RecurrenceState of the row it
    // belongs to, in date order.
    const QString exceptions = QStringLiteral(
        "SELECT group_concat(line, ' | ') FROM (SELECT date(e.OriginalDate + 2415018.5) || ';' || e.IsDeleted || ';' "
        "|| t.RecurrenceState AS line FROM Exceptions e JOIN ITask t ON t.ITaskID = e.ITaskID "
        "ORDER BY e.OriginalDate)");
    CalendarDatabase first;
    // A weekly series built directly in the database, not read from a file, starting Monday
    // 2027-01-04 at 09:00.
    const qint64 master =
        first.addWeeklySeries(QStringLiteral("Water the plants"), DateTime::fromParts(2027, 1, 4, 9, 0), 60, 6);
    // An occurrence on Jan 11 with RecurrenceState 3.
    first.addOccurrence(master, DateTime::fromParts(2027, 1, 11, 9, 0), 3);
    // The Jan 18 occurrence with RecurrenceState 4, moved to Jan 19, 14:00 to 15:00.
    const qint64 moved = first.addOccurrence(master, DateTime::fromParts(2027, 1, 18, 9, 0), 4,
                                             DateTime::fromParts(2027, 1, 19, 14, 0),
                                             DateTime::fromParts(2027, 1, 19, 15, 0));
    // The moved occurrence gets its own subject, so its row can be told apart after the trip.
    first.insert(QStringLiteral("UPDATE ITask SET Subject = 'Water the plants (Tuesday)' WHERE ITaskID = ?1"), {moved});
    // Every row, series and occurrences alike, becomes a task.
    first.insert(QStringLiteral("UPDATE ITask SET IsTask = 1"));
    // Three task rows joined by " | " give two bars.
    QCOMPARE(first.value(tasks).toString().count(QLatin1Char('|')), 2);

    const QString path = first.sandbox().path() + QStringLiteral("/tasks.ics");
    // Only tasks are exported.
    const CalendarExportResult written = ExportCalendarFile(first.dm(), path, int(CalendarParts::Tasks));
    QVERIFY2(written.ok(), qPrintable(written.error));

    CalendarDatabase second;
    const ImportReport report = ImportCalendarFile(second.dm(), path);
    // Two items come back: the series and the moved occurrence.
    QCOMPARE(report.summary(), QStringLiteral("2 imported, 0 updated, 0 skipped"));
    QCOMPARE(second.value(tasks).toString(), first.value(tasks).toString());
    QCOMPARE(second.value(exceptions).toString(), first.value(exceptions).toString());
    // No events were made out of the tasks.
    QCOMPARE(second.value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0")).toLongLong(), 0);
    // Known the second time, its moved occurrence with it.
    QCOMPARE(ImportCalendarFile(second.dm(), path).summary(), QStringLiteral("0 imported, 0 updated, 2 skipped"));
    // A second import must not add exception rows either.
    QCOMPARE(second.value(exceptions).toString(), first.value(exceptions).toString());
}

// Supplies main() for the test executable.
QTEST_MAIN(TestCalendarImport)
#include "tst_calendar_import.moc"
