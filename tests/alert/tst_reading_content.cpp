// The text that is read aloud, spoken by the agent and mailed for a reminder.

#include "alert/reading_content.h"
#include "foundation/config_ini.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"

#include <QtTest>

using namespace velmora;
using namespace velmora::test;

// Registers RecReminder with Qt's meta-type system, which QTest::addColumn<RecReminder> in
// composedFromReminder_data needs before a reminder can be a data column.
Q_DECLARE_METATYPE(velmora::RecReminder)

namespace {

// "1101": TaskAbstract, TaskType, TaskDetail, Place.
ReadingOptions optionsFrom(const QString& flags)
{
    // The flags string needs at least four characters, because QString::at is not range-checked in
    // release builds. Any member not set below, such as notifyPerson, keeps whatever a
    // default-constructed ReadingOptions holds.
    ReadingOptions options;
    // Only the character '1' turns a part on; any other character turns it off. For example,
    // "1101" gives taskAbstract, taskType and place on, and taskDetail off.
    options.taskAbstract = flags.at(0) == QLatin1Char('1');
    options.taskType = flags.at(1) == QLatin1Char('1');
    options.taskDetail = flags.at(2) == QLatin1Char('1');
    options.place = flags.at(3) == QLatin1Char('1');
    return options;
}

// Every reminder is dated 2026-03-02. Only hour and minute vary, because the spoken text names
// just the time of day.
RecReminder reminder(const QString& person, const QString& subject, const QString& category, const QString& place,
                     const QString& detail, int hour, int minute)
{
    RecReminder r;
    r.UserName = person;
    r.TaskName = subject;
    r.CategoryName = category;
    r.PlaceName = place;
    r.TaskDescription = detail;
    r.NotifyTime = DateTime::fromParts(2026, 3, 2, hour, minute);
    return r;
}

// Shared by three rows so that their expected strings can be joined around the same detail text.
const QString kJackDetail = QStringLiteral("Make presentation about current project progress");

} // namespace

class TestReadingContent : public QObject {
    Q_OBJECT

private slots:
    void composedFromReminder_data();
    void composedFromReminder();
    void countAndNumber_data();
    void countAndNumber();
    void timeInWords_data();
    void timeInWords();
    void optionsFromConfig_data();
    void optionsFromConfig();
    void fillAndResultAreLogged();
};

// Each row pairs a tone and four option flags with one reminder and the exact text expected. Every
// tone in 0..2 ends with two spaces before its closing phrase.
void TestReadingContent::composedFromReminder_data()
{
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("options");
    QTest::addColumn<RecReminder>("source");
    QTest::addColumn<QString>("expected");

    // The "[None]" category drops the "It is a ... task" sentence. The time 14:45 becomes "15 to
    // 15": 60 - 45 = 15 minutes, to the next hour, 15.
    const RecReminder ann = reminder("Ann", "Call Bob", "[None]", "Office", "About the contract", 14, 45);
    QTest::addRow("tone 0, category none")
        << 0 << "1111" << ann
        << "Ann, \r\nthere is 1 task for you. Call Bob. Its detail is: About the contract. Please go to Office at 15 to 15.  Good luck!";
    // In tone 2 the time sentence stands on its own, so it stays even with every option off.
    // Minute 0 gives "9 o'clock". Compare the tone 0 "0000" row, which has no time at all.
    QTest::addRow("tone 2 states the time with every option off")
        << 2 << "0000" << reminder("Ann", "Call Bob", "Work", "Office", "x", 9, 0)
        << "Attention, Ann. \r\n You got 1 mission. It should be executed at 9 o'clock.  Prepare for it.";

    const RecReminder jack = reminder("Jack", "Have a meeting", "Meeting", "Meeting Room 109", kJackDetail, 9, 30);
    // The expected text keeps the space before the period after "Meeting task". At 9:30 the time
    // is read as "half past 9", inside the place sentence.
    QTest::addRow("tone 0, all parts")
        << 0 << "1111" << jack
        << "Jack, \r\nthere is 1 task for you. Have a meeting. It is a Meeting task . Its detail is: " + kJackDetail
               + ". Please go to Meeting Room 109 at half past 9.  Good luck!";
    // In tone 1 the time follows the subject ("you plan to ... at"), not the place, and the
    // subject keeps its capital letter after the lower-case "you".
    QTest::addRow("tone 1, all parts")
        << 1 << "1111" << jack
        << "Hello, master. \r\nYou have 1 great task. you plan to Have a meeting at half past 9. The type of the plan is: "
               "Meeting. Its detail is: " + kJackDetail + ". The place you should go to is: Meeting Room 109.  May you be happy.";
    QTest::addRow("tone 2, all parts")
        << 2 << "1111" << jack
        << "Attention, Jack. \r\n You got 1 mission. A new mission: Have a meeting. It should be executed at half past 9. "
               "It's a Meeting mission. Its detail is: " + kJackDetail + ". You should go to Meeting Room 109.  Prepare for it.";
    // With every part off, tone 0 keeps only the greeting, the task count and the closing.
    QTest::addRow("tone 0, options off")
        << 0 << "0000" << jack << "Jack, \r\nthere is 1 task for you.  Good luck!";
    QTest::addRow("tone 1, only type and place")
        << 1 << "0101" << jack
        << "Hello, master. \r\nYou have 1 great task. The type of the plan is: Meeting. The place you should go to is: "
           "Meeting Room 109.  May you be happy.";
    // Tone 1 states the time only inside the subject sentence. Turning taskAbstract off therefore
    // drops 10:05 as well, while the detail still shows.
    QTest::addRow("tone 1 without the subject loses the time")
        << 1 << "0010" << reminder("Jack", "Have a meeting", "[None]", "[None]", "Bring slides", 10, 5)
        << "Hello, master. \r\nYou have 1 great task. Its detail is: Bring slides.  May you be happy.";
    // Place "[None]" removes the whole "Please go to ... at ..." sentence, which is where tone 0
    // carries the time. The empty detail is left out too.
    QTest::addRow("place none leaves out the place and its time")
        << 0 << "1111" << reminder("Ann", "Call Bob", "[None]", "[None]", "", 8, 15)
        << "Ann, \r\nthere is 1 task for you. Call Bob.  Good luck!";
    // Parts that are only whitespace (category, detail) are omitted. Non-blank parts keep their
    // spaces: " Call Bob " yields "you.  Call Bob ." and "Office " yields "Office  at". 8:15 reads
    // "15 past 8".
    QTest::addRow("blank parts are left out, others kept untrimmed")
        << 0 << "1111" << reminder("Ann", " Call Bob ", "  ", "Office ", " \t ", 8, 15)
        << "Ann, \r\nthere is 1 task for you.  Call Bob . Please go to Office  at 15 past 8.  Good luck!";
    // A name holding %1 and %2 must come out verbatim. The name must not be treated as a
    // placeholder when the text is composed.
    QTest::addRow("a name that looks like a placeholder")
        << 2 << "0000" << reminder("Ann %2 %1", "x", "", "", "", 12, 0)
        << "Attention, Ann %2 %1. \r\n You got 1 mission. It should be executed at 12 o'clock.  Prepare for it.";
    // Tones outside 0..2 yield an empty string in both directions, as shown by 3 and -1.
    QTest::addRow("tone 3 gives nothing") << 3 << "1111" << jack << "";
    QTest::addRow("tone -1 gives nothing") << -1 << "1111" << jack << "";
}

// Runs each row through both steps, RecReminder to TRecNotifyContent and then to text, so both
// conversions are checked together.
void TestReadingContent::composedFromReminder()
{
    QFETCH(int, tone);
    QFETCH(QString, options);
    QFETCH(RecReminder, source);
    // A single reminder converts to a count of 1 and a number of 1, which is why none of these
    // rows has the plural wording or "Number N!".
    const TRecNotifyContent content = GenerateRecNotifyContent(source);
    QCOMPARE(content.iTaskCount, 1);
    QCOMPARE(content.iTaskNumber, 1);
    // QTEST compares the result with the row's "expected" column and reports the row name on a
    // mismatch.
    QTEST(GenerateReadingContent(content, optionsFrom(options), tone), "expected");
}

// Every count here differs from 1, and each expected text has plural wording plus "Number 2!". A
// count of 0 is plural as well.
void TestReadingContent::countAndNumber_data()
{
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::addRow("tone 0 plural") << 0 << 3
                                   << "Ann, \r\nthere are 3 tasks for you. Number 2! Call Bob.  Good luck!";
    // Tone 1 ties the time to the subject, so 23:59 is spoken: 60 - 59 = 1, and hour 23 + 1 wraps
    // to 0, giving "1 to 0".
    QTest::addRow("tone 1 plural") << 1 << 2
                                   << "Hello, master. \r\nYou have 2 great tasks. Number 2! you plan to Call Bob at 1 to 0.  May you be happy.";
    QTest::addRow("tone 2 plural") << 2 << 2
                                   << "Attention, Ann. \r\n You got 2 missions. Number 2! A new mission: Call Bob. It should be executed at 1 to 0.  Prepare for it.";
    QTest::addRow("no tasks is plural too") << 0 << 0
                                            << "Ann, \r\nthere are 0 tasks for you. Number 2! Call Bob.  Good luck!";
}

// Builds the content by hand instead of through GenerateRecNotifyContent, so that count and number
// can take values a single reminder never gives.
void TestReadingContent::countAndNumber()
{
    QFETCH(int, tone);
    QFETCH(int, count);
    TRecNotifyContent content;
    content.strPersonName = QStringLiteral("Ann");
    content.strTaskAbstract = QStringLiteral("Call Bob");
    // 23:59 is chosen so that the "to" form must wrap the hour past midnight.
    content.iHour = 23;
    content.iMinute = 59;
    content.iTaskCount = count;
    content.iTaskNumber = 2;
    // "1000" turns on only the subject. Tone 0 therefore shows no time, because its time lives in
    // the place sentence, while tones 1 and 2 still state it.
    QTEST(GenerateReadingContent(content, optionsFrom(QStringLiteral("1000")), tone), "expected");
}

// The rows fix the rule. Minute 0 gives "H o'clock", 1..29 give "M past H" and 30 gives "half past
// H". For 31..59 the result is "(60 - M) to (H + 1)", with hour 24 read as 0. No "quarter" wording
// is used, as 14:45 shows.
void TestReadingContent::timeInWords_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("expected");
    QTest::addRow("on the hour") << 9 << 0 << "9 o'clock";
    QTest::addRow("midnight") << 0 << 0 << "0 o'clock";
    QTest::addRow("one past midnight") << 0 << 1 << "1 past 0";
    QTest::addRow("29 minutes") << 9 << 29 << "29 past 9";
    QTest::addRow("30 minutes") << 9 << 30 << "half past 9";
    // 9:31 gives 60 - 31 = 29 minutes to hour 10.
    QTest::addRow("31 minutes") << 9 << 31 << "29 to 10";
    QTest::addRow("59 minutes") << 9 << 59 << "1 to 10";
    // 23:45 gives 15 minutes to 23 + 1, which wraps to 0.
    QTest::addRow("quarter to midnight") << 23 << 45 << "15 to 0";
    // A "past" time never moves the hour, so no wrap happens at 23.
    QTest::addRow("half past 23") << 23 << 30 << "half past 23";
    QTest::addRow("afternoon") << 14 << 45 << "15 to 15";
}

void TestReadingContent::timeInWords()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QTEST(TimeInWords(hour, minute), "expected");
}

void TestReadingContent::optionsFromConfig_data()
{
    QTest::addColumn<QString>("value"); // written to every key; empty: no "Notify" section
    QTest::addColumn<bool>("on");
    // With no keys at all, every option reads as on.
    QTest::addRow("missing keys") << "" << true;
    QTest::addRow("1") << "1" << true;
    QTest::addRow("0") << "0" << false;
    // A numeric value counts as on only when it is exactly 1. Yet non-numeric text such as "yes"
    // reads as on, the same as a missing key.
    QTest::addRow("2 is not 1") << "2" << false;
    QTest::addRow("not a number") << "yes" << true;
}

// Each row writes one value to all five Notify keys, reads the options back and expects every flag
// to match. It then changes one key and checks that the others keep their values.
void TestReadingContent::optionsFromConfig()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    Sandbox sandbox;
    ConfigIni ini;
    // An empty value writes nothing, so the "Notify" section does not exist, which is the "missing
    // keys" case.
    if (!value.isEmpty()) {
        // NotifyPerson is included here although optionsFrom never sets it, so fromConfig is
        // checked for all five flags.
        for (const char* key : {"TaskAbstract", "TaskType", "TaskDetail", "Place", "NotifyPerson"})
            ini.writeString(QStringLiteral("Notify"), QLatin1String(key), value);
    }
    const ReadingOptions options = ReadingOptions::fromConfig(ini);
    QCOMPARE(options.taskAbstract, on);
    QCOMPARE(options.taskType, on);
    QCOMPARE(options.taskDetail, on);
    QCOMPARE(options.place, on);
    QCOMPARE(options.notifyPerson, on);

    // One key off leaves the others as they are.
    ini.writeString(QStringLiteral("Notify"), QStringLiteral("TaskType"), QStringLiteral("0"));
    // Reread after TaskType alone changed. In the rows where the flags were already off, place
    // stays false, so the check still holds.
    const ReadingOptions one = ReadingOptions::fromConfig(ini);
    QCOMPARE(one.taskType, false);
    QCOMPARE(one.place, on);
}

// Checks that composing the text leaves two log lines: the subject and detail taken from the
// reminder, and the finished text.
void TestReadingContent::fillAndResultAreLogged()
{
    Sandbox sandbox;
    // Captures the program's debug output for the life of this object.
    DebugCapture capture;
    const QString text = GenerateReadingContent(
        GenerateRecNotifyContent(reminder("Ann", "Call Bob", "[None]", "Office", "About the contract", 14, 45)),
        ReadingOptions(), 0);
    // QTRY_VERIFY keeps re-checking while it runs the event loop, until the line appears or
    // QtTest's timeout ends.
    QTRY_VERIFY(capture.contains(QStringLiteral("GenerateRecNotifyContent, strTaskAbstract, strDetail: Call Bob, About the contract")));
    // QStringList::contains compares whole entries, so the result must be logged as exactly this
    // prefix immediately followed by the composed text.
    QTRY_VERIFY(capture.messages().contains(QStringLiteral("GenerateReadingContent, strText:") + text));
}

// Creates the Qt application object and runs every private slot above, each data function feeding
// its test.
QTEST_MAIN(TestReadingContent)
#include "tst_reading_content.moc"
