// The calendar's export read back by independent readers: the workbook by
// openpyxl, the HTML page by Python's html.parser, the XML by
// QXmlStreamReader, the text by its tabs. One row per occurrence (the
// series expanded, the changed one at its own time, the deleted one gone),
// texts escaped, list captions numbered, and no success reported for a file
// that could not be written.

#include "components/scheduler/scheduler_event_store.h"
#include "components/scheduler/scheduler_export.h"
#include "datastore/recurrence_engine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace velmora;

// Exports one fixed set of events with ExportSchedulerEvents as workbook, text, HTML page and XML,
// then reads each file back with a reader apart from the exporter: Python scripts run through
// /usr/bin/python3 using openpyxl or html.parser, QXmlStreamReader, or splitting on tabs.
// readExport turns every format into a ReadBack of subject, start and finish rows plus list
// captions, which the cases compare with kJanuary. The macro registers the format enum so it can
// serve as a QTest data column.
Q_DECLARE_METATYPE(velmora::SchedulerExportFormat)

namespace {

// The year is fixed, and hour and minute default to 0, so at(1, 5) means the start of that day
// when used as a bound.
DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(2027, month, day, hour, minute);
}

// The caption holds an ampersand, angle brackets, double quotes and a non-ASCII letter, so each
// format has to escape or encode it for the readers to return it unchanged.
const QString kReview = QStringLiteral("R&D <review> \"Café\"");

// Tuesdays at 10:00 for an hour from 5 January 2027, without end; the
// occurrence of 12 January moved to Wednesday 13 January 14:00, the one of
// 19 January deleted; and a plain event on Thursday 7 January.
struct ExportStore {
    SchedulerEventStore store;

    // Builds the series through MakePatternEvent. The changed and the deleted occurrences are made
    // from series 10 at their original start times and only added after the series is in the
    // store.
    ExportStore()
    {
        RecurrencePattern pattern;
        pattern.recurrenceType = 1;
        pattern.dayOfWeekMask = 4;
        pattern.patternStartDate = at(1, 5);
        pattern.startTime = DateTime::fromTime(QTime(10, 0));
        pattern.endTime = DateTime::fromTime(QTime(11, 0));
        pattern.duration = 60;
        const RecurringEvent recurring = MakePatternEvent(pattern, false);
        SchedulerEvent series;
        series.id = 10;
        series.type = etPattern;
        series.start = recurring.start;
        series.finish = recurring.finish;
        series.recurrenceInfo = recurring.recurrenceInfo;
        series.caption = QStringLiteral("Design review");
        series.location = QStringLiteral("Room 4");
        series.state = 2;
        series.resourceId = 1;
        store.add(series);

        // The changed occurrence keeps its link to its original slot but gets new times, so the
        // export shows it at its moved time and not on its original day.
        std::optional<SchedulerEvent> changed = store.makeOccurrence(10, at(1, 12, 10), etCustom);
        changed->id = 11;
        changed->start = at(1, 13, 14);
        changed->finish = at(1, 13, 15);
        store.add(*changed);
        // An etException occurrence hides its slot, which is why the expected rows lack that week.
        std::optional<SchedulerEvent> deleted = store.makeOccurrence(10, at(1, 19, 10), etException);
        deleted->id = 12;
        store.add(*deleted);

        SchedulerEvent plain;
        plain.id = 20;
        plain.start = at(1, 7, 9);
        plain.finish = at(1, 7, 9, 30);
        plain.caption = kReview;
        plain.message = QStringLiteral("Line one\nLine\ttwo");
        plain.resourceId = 2;
        // The exports show this value as "#ff0000".
        plain.labelColor = 0x0000FF; // red
        store.add(plain);
    }
};

// Subject, start and finish ("YYYY-MM-DDTHH:MM") of each exported event.
using ExportedRows = QList<QStringList>;

// The expected rows in start order: four weekly slots in the month give the first at its own time,
// the second at its moved time and the fourth, with the third deleted. The plain event falls
// between the first and the moved one.
const ExportedRows kJanuary = {
    {"Design review", "2027-01-05T10:00", "2027-01-05T11:00"},
    {kReview, "2027-01-07T09:00", "2027-01-07T09:30"},
    {"Design review", "2027-01-13T14:00", "2027-01-13T15:00"},
    {"Design review", "2027-01-26T10:00", "2027-01-26T11:00"},
};

// Runs a script with the file path as its first argument. On a timeout or a nonzero exit it
// returns "python failed: " and the script's error output, a prefix that readExport checks for the
// workbook.
QString python(const QString& script, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // The 30-second limit keeps a hanging interpreter from blocking the run.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Splits text into lines of tab-separated cells. Blank lines are dropped, so a trailing line break
// adds no row.
QList<QStringList> tabLines(const QString& text)
{
    QList<QStringList> lines;
    // A raw tab or line break inside a value would split it here, which is why the Python readers
    // print both escaped.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.split(QLatin1Char('\t'));
    return lines;
}

// The workbook's rows, each cell as type:value.
const char kReadWorkbook[] = R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
def text(v):
    if v is None: return ''
    shown = v.isoformat(timespec='minutes') if hasattr(v, 'isoformat') else str(v)
    return type(v).__name__ + ':' + shown.replace('\t', '\\t').replace('\n', '\\n')
for row in sheet.iter_rows(values_only=True):
    print('\t'.join(text(v) for v in row))
)";

// The texts of the page's table cells by row, or of its h2 captions.
const char kReadHtml[] = R"(
import sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.captions, self.fields, self.cell, self.where, self.key = [], [], [], None, None, None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        if tag in ('td', 'h2', 'dt', 'dd'): self.cell, self.where = '', tag
        if tag == 'br' and self.cell is not None: self.cell += '\n'
    def handle_endtag(self, tag):
        if tag == 'td': self.rows[-1].append(self.cell)
        if tag == 'h2': self.captions.append(self.cell)
        if tag == 'dt': self.key = self.cell
        if tag == 'dd': self.fields.append((self.key, self.cell))
        if tag in ('td', 'h2', 'dt', 'dd'): self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8').read())
page.close()
escape = lambda c: c.replace('\t', '\\t').replace('\n', '\\n')
for row in page.rows:
    if row: print('\t'.join(escape(c) for c in row))
for caption in page.captions: print('caption\t' + caption)
for key, value in page.fields: print(escape(key) + '\t' + escape(value))
)";

QString minutes(const QString& text)
{
    // "2027-01-05 10:00" or "2027-01-05T10:00:00" as "2027-01-05T10:00".
    QString value = text;
    value.replace(QLatin1Char(' '), QLatin1Char('T'));
    // Cutting to 16 characters keeps the date, the T and hour:minute. An empty value stays empty.
    return value.left(16);
}

// Collects what a reader found. The value in error is overwritten by each later problem, so it
// keeps only the last one.
struct ReadBack {
    ExportedRows rows;
    QStringList captions;
    QString error;

    // A list item's "field<TAB>value" line; the item is complete at its Finish.
    void listField(const QString& field, const QString& value)
    {
        // Subject starts a new row with empty times. Start and Finish fill columns 1 and 2 of the
        // latest row. Other fields, and times before any subject, are ignored.
        if (field == QStringLiteral("Subject"))
            rows << QStringList{value, QString(), QString()};
        else if ((field == QStringLiteral("Start") || field == QStringLiteral("Finish")) && !rows.isEmpty())
            rows.last()[field == QStringLiteral("Start") ? 1 : 2] = minutes(value);
    }
    // A table row must have exactly nine cells. The header row, whose first cell is "Subject", is
    // skipped, and only subject, start and finish are kept.
    void tableRow(const QStringList& cells)
    {
        // A wrong cell count is recorded as an error with the cells joined by "|", so the failure
        // message shows what was read.
        if (cells.size() != 9)
            error = QStringLiteral("a row of %1 cells: ").arg(cells.size()) + cells.join(QLatin1Char('|'));
        else if (cells.first() != QStringLiteral("Subject"))
            rows << QStringList{cells[0], minutes(cells[1]), minutes(cells[2])};
    }
};

// The workbook's cells are "type:value"; dates must be date cells.
QString workbookValue(const QString& cell, bool isDate, QString& error)
{
    // Strips everything up to the first colon only, so "datetime:2027-01-05T10:00" keeps the colon
    // in its time. An empty cell has no colon, indexOf gives -1, and mid(0) returns it empty.
    if (isDate && !cell.startsWith(QStringLiteral("datetime:")))
        error = QStringLiteral("no date cell: ") + cell;
    return cell.mid(cell.indexOf(QLatin1Char(':')) + 1);
}

// Turns an exported file of any format into one ReadBack, routing each line or element to a
// caption, a list field or a table row.
ReadBack readExport(SchedulerExportFormat format, const QString& path)
{
    ReadBack result;
    switch (format) {
    case SchedulerExportFormat::Excel: {
        const QString text = python(QString::fromLatin1(kReadWorkbook), path);
        // A failed interpreter is reported as an error, and its message then goes through the loop
        // as harmless lines.
        if (text.startsWith(QStringLiteral("python failed")))
            result.error = text;
        for (const QStringList& cells : tabLines(text)) {
            // Rows whose cells are all empty are spacing between list items and are skipped.
            if (cells.join(QString()).isEmpty())
                continue;
            // Nine or more cells make a table row. The header row is recognised by its first cell,
            // so only the start and finish cells of data rows have to be date cells.
            if (cells.size() >= 9) {
                const bool header = cells.first() == QStringLiteral("str:Subject");
                QStringList values;
                for (int column = 0; column < cells.size(); ++column)
                    values << workbookValue(cells[column], !header && (column == 1 || column == 2), result.error);
                result.tableRow(values);
            } else if (cells[0].startsWith(QStringLiteral("str:Event ")) && cells.value(1).isEmpty()) {
                result.captions << workbookValue(cells[0], false, result.error);
            } else {
                // Any other short row is a field name and its value. Only Start and Finish values
                // have to be date cells.
                const QString field = workbookValue(cells[0], false, result.error);
                const bool isDate = field == QStringLiteral("Start") || field == QStringLiteral("Finish");
                result.listField(field, workbookValue(cells.value(1), isDate, result.error));
            }
        }
        break;
    }
    // In the text export, one cell is a caption, two cells are a list field and more cells are a
    // table row.
    case SchedulerExportFormat::Text: {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        for (const QStringList& cells : tabLines(QString::fromUtf8(file.readAll()))) {
            // The caption check comes first, since a caption line holds exactly one cell.
            if (cells.size() == 1)
                result.captions << cells.first();
            else if (cells.size() == 2)
                result.listField(cells[0], cells[1]);
            else
                result.tableRow(cells);
        }
        break;
    }
    // The HTML script prints table rows, then "caption" lines, then field pairs. The caption check
    // comes first because a caption line also has two cells.
    case SchedulerExportFormat::Html: {
        const QString text = python(QString::fromLatin1(kReadHtml), path);
        for (const QStringList& cells : tabLines(text)) {
            if (cells.first() == QStringLiteral("caption"))
                result.captions << cells.value(1);
            else if (cells.size() == 2)
                result.listField(cells[0], cells[1]);
            else
                result.tableRow(cells);
        }
        break;
    }
    // Event elements carry the list caption as an attribute. Every other element inside Calendar
    // is taken as a field named after its tag.
    case SchedulerExportFormat::Xml: {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // Captions are taken only when the attribute is present, so events without one add
            // none.
            if (xml.name() == QStringLiteral("Event")) {
                if (xml.attributes().hasAttribute(QStringLiteral("Caption")))
                    result.captions << xml.attributes().value(QStringLiteral("Caption")).toString();
            } else if (xml.name() != QStringLiteral("Calendar")) {
                const QString field = xml.name().toString();
                // readElementText reads the element's text and moves the reader to its end
                // element.
                result.listField(field, xml.readElementText());
            }
        }
        // A parse error anywhere in the file is reported as an error, even when rows were read
        // before it.
        if (xml.hasError())
            result.error = QStringLiteral("not well-formed: ") + xml.errorString();
        break;
    }
    }
    return result;
}

} // namespace

class TestSchedulerExport : public QObject {
    Q_OBJECT
private slots:
    void eachFormatHoldsOneRowPerOccurrence_data();
    void eachFormatHoldsOneRowPerOccurrence();
    void textsAreEscaped();
    void withoutLimitsSeriesStopTenYearsOn();
    void unwritableFileIsAnError_data();
    void unwritableFileIsAnError();
    void extensionsAndFilter();
};

// Four formats, each written as a table and as a list, make eight rows.
void TestSchedulerExport::eachFormatHoldsOneRowPerOccurrence_data()
{
    QTest::addColumn<SchedulerExportFormat>("format");
    QTest::addColumn<bool>("asTable");
    for (auto [format, name] : {std::pair{SchedulerExportFormat::Excel, "xlsx"}, {SchedulerExportFormat::Text, "text"},
             {SchedulerExportFormat::Html, "html"}, {SchedulerExportFormat::Xml, "xml"}}) {
        QTest::addRow("%s table", name) << format << true;
        QTest::addRow("%s list", name) << format << false;
    }
}

void TestSchedulerExport::eachFormatHoldsOneRowPerOccurrence()
{
    QFETCH(SchedulerExportFormat, format);
    QFETCH(bool, asTable);
    ExportStore events;
    QTemporaryDir dir;
    // The file takes the format's default extension, the same one the exporter itself reports.
    const QString path = dir.filePath(QStringLiteral("Calendar.") + DefaultExportExtension(format));

    SchedulerExportOptions options;
    options.asTable = asTable;
    options.from = at(1, 1);
    options.to = at(1, 31);
    // The range covers the whole month. The count of 4 shows that the moved occurrence counts once
    // and the deleted one not at all.
    const SchedulerExportResult result = ExportSchedulerEvents(events.store, format, path, options);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.eventCount, 4);

    const ReadBack back = readExport(format, path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.rows, kJanuary);
    // A table has no captions. A list numbers its items "Event 1" to "Event 4" in start order.
    if (asTable)
        QVERIFY(back.captions.isEmpty());
    else
        QCOMPARE(back.captions, (QStringList{"Event 1", "Event 2", "Event 3", "Event 4"}));
}

// Limits the range to a single day, so only the plain event with the special characters is
// exported, and checks the escaping in three formats.
void TestSchedulerExport::textsAreEscaped()
{
    ExportStore events;
    QTemporaryDir dir;
    SchedulerExportOptions options;
    options.asTable = true;
    options.from = at(1, 7);
    options.to = at(1, 7);
    // The resource name has angle brackets too, so names are escaped along with captions.
    options.resources = {{2, QStringLiteral("Anna <Ops>")}};

    const QString html = dir.filePath(QStringLiteral("c.html"));
    QVERIFY(ExportSchedulerEvents(events.store, SchedulerExportFormat::Html, html, options).ok);
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(page.readAll());
    // The raw page must hold the entities and not the literal tag. The parser then decodes them
    // back to the original caption.
    QVERIFY(!source.contains(QStringLiteral("<review>")));
    QVERIFY(source.contains(QStringLiteral("R&amp;D &lt;review&gt;")));
    const QList<QStringList> cells = tabLines(python(QString::fromLatin1(kReadHtml), html));
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells[0][0], kReview);
    // The reader escapes line breaks and tabs, so this compare shows that the description cell
    // keeps both a break and the tab.
    QCOMPARE(cells[0][5], QStringLiteral("Line one\\nLine\\ttwo"));
    QCOMPARE(cells[0][6], QStringLiteral("#ff0000"));
    QCOMPARE(cells[0][8], QStringLiteral("Anna <Ops>"));

    // A tab or line break in a value stays inside its column of the text file.
    const QString text = dir.filePath(QStringLiteral("c.txt"));
    QVERIFY(ExportSchedulerEvents(events.store, SchedulerExportFormat::Text, text, options).ok);
    QFile lines(text);
    QVERIFY(lines.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = tabLines(QString::fromUtf8(lines.readAll()));
    // The text file holds one header line and one data line. The description's line break and tab
    // become spaces, so neither can add a line or a column.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0],
        (QStringList{
            "Subject", "Start", "Finish", "All Day", "Location", "Description", "Label", "State", "Resource"}));
    // The times use a space between date and time here, a form that minutes() also accepts.
    QCOMPARE(rows[1],
        (QStringList{kReview, "2027-01-07 09:00", "2027-01-07 09:30", "No", "", "Line one Line two", "#ff0000", "Free",
            "Anna <Ops>"}));

    const QString xml = dir.filePath(QStringLiteral("c.xml"));
    QVERIFY(ExportSchedulerEvents(events.store, SchedulerExportFormat::Xml, xml, options).ok);
    QFile document(xml);
    QVERIFY(document.open(QIODevice::ReadOnly));
    const QByteArray bytes = document.readAll();
    // The declaration must name UTF-8, and the caption's bytes must appear unescaped in that
    // encoding.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(bytes.contains("Caf\xC3\xA9"));
    // Reading the XML back gives the plain event's row alone.
    QCOMPARE(readExport(SchedulerExportFormat::Xml, xml).rows, ExportedRows{kJanuary[1]});
}

// With neither bound given, the series is expanded up to ten years after the latest start of any
// event, which here is the later plain event.
void TestSchedulerExport::withoutLimitsSeriesStopTenYearsOn()
{
    ExportStore events;
    SchedulerEvent later;
    later.id = 30;
    later.start = at(3, 1, 8);
    later.finish = at(3, 1, 9);
    later.caption = QStringLiteral("Later");
    events.store.add(later);

    // Neither bound is given, so the export picks both ends from the events themselves.
    const std::vector<SchedulerEvent> all = EventsToExport(events.store, std::nullopt, std::nullopt);
    QVERIFY(!all.empty());
    QCOMPARE(all.front().start, at(1, 5, 10));
    // The series runs on to ten years after the latest start, 1 March 2037.
    QCOMPARE(all.back().start, DateTime::fromParts(2037, 2, 24, 10));
    // Weekly from 5 January 2027 to 24 February 2037, less the deleted one.
    const qint64 weeks = (DateTime::fromParts(2037, 2, 24).dayNumber() - at(1, 5).dayNumber()) / 7 + 1;
    // Weekly slots from the first to the last occurrence inclusive, less the deleted one, plus the
    // plain and the later events. The moved occurrence remains one of the counted slots.
    QCOMPARE(qint64(all.size()), weeks - 1 + 1 /* plain */ + 1 /* later */);

    // Only a first day: from there on, as far.
    const std::vector<SchedulerEvent> fromFebruary = EventsToExport(events.store, at(2, 1), std::nullopt);
    QCOMPARE(fromFebruary.front().start, at(2, 2, 10));
    QCOMPARE(fromFebruary.back().start, all.back().start);
}

// Each format is tried once against a path it cannot write.
void TestSchedulerExport::unwritableFileIsAnError_data()
{
    QTest::addColumn<SchedulerExportFormat>("format");
    QTest::addRow("xlsx") << SchedulerExportFormat::Excel;
    QTest::addRow("text") << SchedulerExportFormat::Text;
    QTest::addRow("html") << SchedulerExportFormat::Html;
    QTest::addRow("xml") << SchedulerExportFormat::Xml;
}

void TestSchedulerExport::unwritableFileIsAnError()
{
    QFETCH(SchedulerExportFormat, format);
    ExportStore events;
    QTemporaryDir dir;
    // The folder in the path does not exist, so no writer can create the file. Options are left at
    // their defaults.
    const QString path = dir.filePath(QStringLiteral("missing/folder/Calendar.") + DefaultExportExtension(format));
    const SchedulerExportResult result = ExportSchedulerEvents(events.store, format, path, {});
    QVERIFY(!result.ok);
    QVERIFY2(result.errorText.contains(QStringLiteral("Calendar.")), qPrintable(result.errorText));
    QCOMPARE(result.eventCount, 0);
    // A failed export must report no events and leave no file behind.
    QVERIFY(!QFile::exists(path));
}

// Checks the default extensions and the pipe-form filter listing five file kinds.
void TestSchedulerExport::extensionsAndFilter()
{
    QCOMPARE(DefaultExportExtension(SchedulerExportFormat::Excel), QStringLiteral("xlsx"));
    QCOMPARE(DefaultExportExtension(SchedulerExportFormat::Text), QStringLiteral("txt"));
    QCOMPARE(DefaultExportExtension(SchedulerExportFormat::Html), QStringLiteral("html"));
    QCOMPARE(DefaultExportExtension(SchedulerExportFormat::Xml), QStringLiteral("xml"));
    QCOMPARE(QString::fromLatin1(kCalendarExportFilter),
        QStringLiteral("EXCEL File(*.xlsx)|*.xlsx|Text File(*.txt)|*.txt|HTML File(*.htm)|*.htm|XML "
                       "File(*.xml)|*.xml|All Files(*.*)|*.*"));
    // The name-filter form, split on ";;", has the same five entries as the pipe form.
    QCOMPARE(CalendarExportNameFilter().split(QStringLiteral(";;")).size(), 5);
}

QTEST_MAIN(TestSchedulerExport)
#include "tst_scheduler_export.moc"
