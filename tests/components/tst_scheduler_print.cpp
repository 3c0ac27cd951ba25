// The calendar printed to a real PDF and read back word by word with their
// places (pdftotext -bbox): each event in its day's box, the series'
// deleted occurrence gone and its changed one on its new day, a full day's
// "+N more" with the right N and the rest on the continuation page, the day
// layout's overlapping events side by side, and a week column too long for
// its page going on over the next.

#include "components/dm_print.h"
#include "components/scheduler/scheduler_event_store.h"
#include "components/scheduler/scheduler_printout.h"
#include "datastore/recurrence_engine.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/pdf_words.h"
#include "tests/support/sandbox.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

Q_DECLARE_METATYPE(velmora::SchedulerViewKind)

namespace {

// Passed both to setFirstDayOfWeek and to the printout, so the store's weeks and the printed grid
// start on the same day, and February 2026's grid opens on the 1st.
constexpr int kSunday = 1;

// Every date in this file is in 2026. Hour and minute default to midnight, so at(2, 18) is the
// start of 18 February.
DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(2026, month, day, hour, minute);
}

// Builds a one-off event on resource 1 by default, the resource printed as Anna. Callers pass
// another id only to exercise the resource filter.
SchedulerEvent plain(qint64 id, const QString& caption, DateTime start, DateTime finish, qint64 resource = 1)
{
    SchedulerEvent event;
    event.id = id;
    event.caption = caption;
    event.start = start;
    event.finish = finish;
    event.resourceId = resource;
    event.labelColor = 0x50A0F0; // an orange label
    return event;
}

// February 2026 begins on a Sunday and has four weeks: its month grid holds
// every day number once. Tuesdays "Standup" at 10:00 from 3 February; the
// one of 10 February moved to Wednesday 11 February as "Moved", the one of
// 17 February deleted.
void addStandups(SchedulerEventStore& store)
{
    RecurrencePattern pattern;
    // Type 1 is the weekly form, as opposed to type 0 for daily series. Starting on 3 February,
    // its Tuesdays fall on 3, 10, 17 and 24 February.
    pattern.recurrenceType = 1;
    pattern.dayOfWeekMask = 4;
    pattern.patternStartDate = at(2, 3);
    pattern.startTime = DateTime::fromTime(QTime(10, 0));
    pattern.endTime = DateTime::fromTime(QTime(10, 30));
    pattern.duration = 30;
    // MakePatternEvent supplies the series' own start, finish and recurrence info, which the
    // stored series event then carries.
    const RecurringEvent recurring = MakePatternEvent(pattern, false);
    SchedulerEvent series = plain(10, QStringLiteral("Standup"), recurring.start, recurring.finish);
    series.type = etPattern;
    series.recurrenceInfo = recurring.recurrenceInfo;
    store.add(series);

    std::optional<SchedulerEvent> changed = store.makeOccurrence(10, at(2, 10, 10), etCustom);
    changed->id = 11;
    changed->caption = QStringLiteral("Moved");
    changed->start = at(2, 11, 14);
    changed->finish = at(2, 11, 15);
    store.add(*changed);
    std::optional<SchedulerEvent> deleted = store.makeOccurrence(10, at(2, 17, 10), etException);
    deleted->id = 12;
    store.add(*deleted);
}

using Word = velmora::test::PdfWord;
using velmora::test::WordsNamed;

// The February 2026 grid: 28 days from a Sunday.
class MonthGrid : public velmora::test::PdfMonthGrid {
public:
    // Passes 28 days to the grid reader, matching the four full weeks of February 2026.
    explicit MonthGrid(const QList<Word>& words) : PdfMonthGrid(words, 28, 0) {}
};

// Prints directly to an A4 PDF at path and returns that path, so callers can read the file back in
// one expression.
QString printToPdf(SchedulerPrintout& printout, const QString& path)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printout.printPages(&printer, QStringLiteral("Velmora"));
    return path;
}

// Reads N from the first word that starts with '+', e.g. "+7" gives 7. It returns 0 when there is
// no such word, and also when the rest is not a number, since QString::toInt gives 0 on failure.
int moreCount(const QList<Word>& words)
{
    for (const Word& word : words)
        if (word.text.startsWith(QLatin1Char('+')))
            return word.text.mid(1).toInt();
    return 0;
}

} // namespace

class TestSchedulerPrint : public QObject {
    Q_OBJECT
private slots:
    void monthPutsEachEventInItsDaysBox();
    void dayPrintsOverlappingEventsSideBySide();
    void weekGoesOnOverANewPage();
    void periodTitles_data();
    void periodTitles();

private:
    FakeClock m_clock{at(2, 1, 8)};
};

void TestSchedulerPrint::monthPutsEachEventInItsDaysBox()
{
    Sandbox sandbox;
    SchedulerEventStore store;
    store.setFirstDayOfWeek(kSunday);
    addStandups(store);
    store.add(plain(20, QStringLiteral("Dentist"), at(2, 5, 9), at(2, 5, 9, 45)));
    SchedulerEvent conference = plain(21, QStringLiteral("Conference"), at(2, 18), at(2, 21));
    conference.allDay = true;
    store.add(conference);
    store.add(plain(22, QStringLiteral("Nobody"), at(2, 6, 11), at(2, 6, 12), 0));
    store.add(plain(23, QStringLiteral("Hidden"), at(2, 6, 13), at(2, 6, 14), 3));
    // Thursday 12 February is too full for its box.
    const int calls = 24;
    // Each call starts at minute i of hour 7 + i % 12 and ends on the next full hour. For example,
    // i = 1 is 08:01–09:00, i = 12 is 07:12–08:00 and i = 24 is 07:24–08:00, so all 24 stay
    // between 07:00 and 19:00 with a positive length. Zero padding (Call01 to Call24) keeps each
    // caption a single word.
    for (int i = 1; i <= calls; ++i)
        store.add(plain(100 + i, QStringLiteral("Call%1").arg(i, 2, 10, QLatin1Char('0')), at(2, 12, 7 + i % 12, i),
            at(2, 12, 8 + i % 12)));

    // Only resources 1 and 2 are listed. Events on resource 0 (Nobody) are still expected to
    // print, while resource 3 (Hidden) must appear nowhere.
    SchedulerPrintout printout(store, {{1, QStringLiteral("Anna")}, {2, QStringLiteral("Ben")}},
        SchedulerViewKind::Month, QDate(2026, 2, 1), QDate(2026, 2, 28), kSunday);
    PdfPrinting pdf(sandbox.path() + QStringLiteral("/month.pdf"));
    // Goes through TDMPrint rather than printToPdf. PdfPrinting records the print dialogs, so the
    // next check can require exactly one.
    TDMPrint().PrintControl(&printout);
    QCOMPARE(pdf.dialogs().asked, 1);

    const QList<QList<Word>> pages = velmora::test::PdfWords(pdf.dialogs().path());
    // The PDF must have as many pages as the printout reports, and at least two, because the
    // overflow of 12 February needs a continuation page.
    QCOMPARE(pages.size(), printout.pageCount());
    QVERIFY(pages.size() >= 2);
    // pdftotext separates pages with form feeds, so the first part is page one's text.
    const QString firstPage = PdfText(pdf.dialogs().path()).split(QLatin1Char('\f')).first();
    QVERIFY2(firstPage.contains(QStringLiteral("February 2026")), qPrintable(firstPage));
    QVERIFY(firstPage.contains(QStringLiteral("Velmora - Calendar")));

    const MonthGrid grid(pages.first());
    QVERIFY2(grid.complete(), qPrintable(firstPage));
    // Of the four Tuesdays only 3 and 24 February keep Standup. The page-wide count of two then
    // proves it appears in no other box.
    QCOMPARE(grid.countIn(3, QStringLiteral("Standup")), 1);
    QCOMPARE(grid.countIn(24, QStringLiteral("Standup")), 1);
    QCOMPARE(grid.countIn(10, QStringLiteral("Standup")), 0); // moved away
    QCOMPARE(grid.countIn(17, QStringLiteral("Standup")), 0); // deleted
    QCOMPARE(WordsNamed(pages.first(), QStringLiteral("Standup")).size(), 2);
    QCOMPARE(grid.countIn(11, QStringLiteral("Moved")), 1);
    QCOMPARE(grid.countIn(5, QStringLiteral("Dentist")), 1);
    // The all-day conference ends at midnight of the 21st, an exclusive end, so it shows on 18, 19
    // and 20 February only, once each.
    for (int day : {18, 19, 20})
        QCOMPARE(grid.countIn(day, QStringLiteral("Conference")), 1);
    QCOMPARE(WordsNamed(pages.first(), QStringLiteral("Conference")).size(), 3);
    QCOMPARE(grid.countIn(6, QStringLiteral("Nobody")), 1);

    // The full day: what it shows and "+N more" account for every call, and
    // the continuation page lists the others.
    const int more = moreCount(grid.wordsIn(12));
    QVERIFY2(more > 0, "no \"+N more\" on the full day");
    // Exactly one "more" word, so the number read by moreCount belongs to the single overflow
    // marker.
    QCOMPARE(grid.countIn(12, QStringLiteral("more")), 1);
    int shown = 0;
    QStringList continued;
    // Counts the calls shown in the day's box. A caption is appended once for each continuation
    // page it is found on.
    for (int i = 1; i <= calls; ++i) {
        const QString caption = QStringLiteral("Call%1").arg(i, 2, 10, QLatin1Char('0'));
        shown += grid.countIn(12, caption);
        for (const QList<Word>& page : pages.mid(1))
            if (!WordsNamed(page, caption).isEmpty())
                continued << caption;
    }
    // For example, 10 calls in the box with "+14 more" sum to 24. The next check then needs 14
    // sightings on the continuation pages.
    QCOMPARE(shown + more, calls);
    QCOMPARE(continued.size(), more);

    for (const QList<Word>& page : pages)
        QVERIFY(WordsNamed(page, QStringLiteral("Hidden")).isEmpty()); // a resource not printed
}

void TestSchedulerPrint::dayPrintsOverlappingEventsSideBySide()
{
    SchedulerEventStore store;
    store.add(plain(1, QStringLiteral("Alpha"), at(2, 3, 10), at(2, 3, 11)));
    store.add(plain(2, QStringLiteral("Bravo"), at(2, 3, 10, 30), at(2, 3, 12)));
    store.add(plain(3, QStringLiteral("Charlie"), at(2, 3, 10, 15), at(2, 3, 10, 45)));
    store.add(plain(4, QStringLiteral("Delta"), at(2, 3, 10), at(2, 3, 11), 2));
    store.add(plain(5, QStringLiteral("Early"), at(2, 3, 6), at(2, 3, 6, 30)));
    SchedulerEvent holiday = plain(6, QStringLiteral("Holiday"), at(2, 3), at(2, 4), 0);
    holiday.allDay = true;
    store.add(holiday);
    store.add(plain(7, QStringLiteral("Tomorrow"), at(2, 4, 10), at(2, 4, 11)));

    QTemporaryDir dir;
    // The range is the single day 3 February, so Tomorrow on the 4th must not print.
    SchedulerPrintout printout(store, {{1, QStringLiteral("Anna")}, {2, QStringLiteral("Ben")}}, SchedulerViewKind::Day,
        QDate(2026, 2, 3), QDate(2026, 2, 3));
    const QString path = printToPdf(printout, dir.filePath(QStringLiteral("day.pdf")));
    const QList<QList<Word>> pages = velmora::test::PdfWords(path);
    QCOMPARE(pages.size(), 1);
    const QList<Word>& words = pages.first();
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Tuesday, 3 February 2026")), qPrintable(text));
    // Each name, including Holiday on resource 0 and Ben's Delta, must appear exactly once on the
    // one page.
    for (const char* caption : {"Anna", "Ben", "Alpha", "Bravo", "Charlie", "Delta", "Early", "Holiday"})
        QVERIFY2(WordsNamed(words, QString::fromLatin1(caption)).size() == 1, caption);
    QVERIFY(WordsNamed(words, QStringLiteral("Tomorrow")).isEmpty());
    // The ruler starts early enough for the early event.
    QCOMPARE(WordsNamed(words, QStringLiteral("06:00")).size(), 1);
    QVERIFY(WordsNamed(words, QStringLiteral("05:00")).isEmpty());

    // Anna's three overlapping events side by side, Ben's in his column.
    const auto x = [&](const char* caption) { return WordsNamed(words, QString::fromLatin1(caption)).first().box; };
    // Alpha 10:00–11:00, Charlie 10:15–10:45 and Bravo 10:30–12:00 all overlap between 10:30 and
    // 10:45, so each needs its own column. Sorting by left edge keeps the test free of which
    // column each one gets.
    QList<QRectF> side{x("Alpha"), x("Charlie"), x("Bravo")};
    std::sort(side.begin(), side.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    QVERIFY(side[0].right() < side[1].left());
    QVERIFY(side[1].right() < side[2].left());
    // The 10-point slack lets Anna's heading sit level with or slightly right of her first column.
    // Ben's heading must lie wholly right of Anna's last column, and Delta no more than 10 points
    // left of Ben's heading.
    QVERIFY(x("Anna").left() < side[0].left() + 10);
    QVERIFY(x("Ben").left() > side[2].right());
    QVERIFY(x("Delta").left() >= x("Ben").left() - 10);
    // Later times print lower.
    QVERIFY(x("Early").top() < x("Alpha").top());
}

void TestSchedulerPrint::weekGoesOnOverANewPage()
{
    SchedulerEventStore store;
    // Visits run 08:01–09:01 through 08:40–09:40, all on Wednesday 4 February, so each overlaps
    // every other and the column needs more than one page.
    const int count = 40;
    for (int i = 1; i <= count; ++i)
        store.add(plain(i, QStringLiteral("Visit%1").arg(i, 2, 10, QLatin1Char('0')), at(2, 4, 8, i), at(2, 4, 9, i)));
    store.add(plain(100, QStringLiteral("Friday"), at(2, 6, 9), at(2, 6, 10)));

    QTemporaryDir dir;
    // No resources are given. The trailing true turns on the week number, which the title check
    // expects as Week 6 for 1–7 February 2026.
    SchedulerPrintout printout(store, {}, SchedulerViewKind::Week, QDate(2026, 2, 1), QDate(2026, 2, 7), kSunday, true);
    const QString path = printToPdf(printout, dir.filePath(QStringLiteral("week.pdf")));
    const QList<QList<Word>> pages = velmora::test::PdfWords(path);
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages.size(), printout.pageCount());
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Week 6, 1–7 February 2026")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("(continued)")));
    // Every visit once, in order across the pages.
    QStringList seen;
    for (const QList<Word>& page : pages)
        for (const Word& word : page)
            if (word.text.startsWith(QStringLiteral("Visit")))
                seen << word.text;
    QCOMPARE(seen.size(), count);
    // Zero-padded captions make string order equal start order, so the words collected in page
    // order must already be sorted.
    QStringList sorted = seen;
    sorted.sort();
    QCOMPARE(seen, sorted);
    // Friday's column holds one event, and it must print on the first page rather than on the
    // continuation.
    QCOMPARE(WordsNamed(pages.first(), QStringLiteral("Friday")).size(), 1);
}

// Titles are computed here in the data rows and only compared in periodTitles, so a wrong title
// fails under its row's name.
void TestSchedulerPrint::periodTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::addRow("month") << SchedulerPrintout::MonthTitle(QDate(2027, 1, 15)) << "January 2027";
    QTest::addRow("day") << SchedulerPrintout::DayTitle(QDate(2027, 1, 5)) << "Tuesday, 5 January 2027";
    // 11 January 2027 is a Monday and 4–10 January is ISO week 1, so this is week 2. Within one
    // month the range names the month and year once and uses an unspaced dash.
    QTest::addRow("week with its ISO number")
        << SchedulerPrintout::WeekTitle(QDate(2027, 1, 11), QDate(2027, 1, 17), true) << "Week 2, 11–17 January 2027";
    QTest::addRow("week without numbers")
        << SchedulerPrintout::WeekTitle(QDate(2027, 1, 11), QDate(2027, 1, 17), false) << "11–17 January 2027";
    // Across months both ends name their month, joined by a spaced dash, with the year given once.
    QTest::addRow("week across months") << SchedulerPrintout::WeekTitle(QDate(2027, 3, 28), QDate(2027, 4, 3), false)
                                        << "28 March – 3 April 2027";
    // 1 January 2027 belongs to week 53 of 2026.
    QTest::addRow("week across years") << SchedulerPrintout::WeekTitle(QDate(2026, 12, 28), QDate(2027, 1, 3), true)
                                       << "Week 53, 28 December 2026 – 3 January 2027";
}

void TestSchedulerPrint::periodTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(title, expected);
}

QTEST_MAIN(TestSchedulerPrint)
#include "tst_scheduler_print.moc"
