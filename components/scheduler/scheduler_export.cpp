/*
 * Turns the store's events in a period into rows of display text and writes them as an Excel
 * workbook, tab-separated text, HTML or XML. ExportSchedulerEvents picks the days through
 * EventsToExport, which fills missing bounds from wholeRange and keeps only events starting in
 * those days. rowsOf then formats each event once, and the chosen writer lays the rows out either
 * as a table or as numbered items captioned from options.itemCaption. Text, HTML and XML are built
 * in memory and written by writeFile, while the workbook is written by libxlsxwriter straight to
 * the file; an empty error text means success.
 */
#include "components/scheduler/scheduler_export.h"

#include "components/scheduler/scheduler_event_store.h"
#include "datastore/item_text.h"
#include "foundation/color_ref.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <algorithm>

namespace velmora {

// Description and pattern pairs, each part separated by '|'.
const char kCalendarExportFilter[] = "EXCEL File(*.xlsx)|*.xlsx|Text File(*.txt)|*.txt|HTML File(*.htm)|*.htm|"
                                     "XML File(*.xml)|*.xml|All Files(*.*)|*.*";

QString CalendarExportNameFilter()
{
    // Entries are separated by ";;" as Qt file dialogs expect; HTML accepts both .htm and .html.
    return QStringLiteral("EXCEL File (*.xlsx);;Text File (*.txt);;HTML File (*.htm *.html);;XML File (*.xml);;"
                          "All Files (*)");
}

QString DefaultExportExtension(SchedulerExportFormat format)
{
    switch (format) {
    case SchedulerExportFormat::Excel: return QStringLiteral("xlsx");
    case SchedulerExportFormat::Text: return QStringLiteral("txt");
    case SchedulerExportFormat::Html: return QStringLiteral("html");
    case SchedulerExportFormat::Xml: return QStringLiteral("xml");
    }
    // Reached only for a value outside the enum, giving an empty extension.
    return {};
}

namespace {

// An open-ended export runs this many years past the latest start, so unlimited series still end
// somewhere.
constexpr int kYearsAfterLatestStart = 10;

// The days an export without limits covers.
std::pair<DateTime, DateTime> wholeRange(const SchedulerEventStore& store)
{
    std::optional<DateTime> earliest;
    std::optional<DateTime> latestStart;
    DateTime lastSeriesDay;
    store.forEachEvent([&](const SchedulerEvent& event) {
        // Deleted occurrences do not widen the range.
        if (event.type == etException)
            return;
        earliest = earliest ? std::min(*earliest, event.start) : event.start;
        latestStart = latestStart ? std::max(*latestStart, event.start) : event.start;
        const RecurrenceInfo& info = event.recurrenceInfo;
        // Only a bounded series with a finish date can push the end past the years after the
        // latest start.
        if (event.type == etPattern && info.count != kUnlimitedCount && info.finish.hasDatePart())
            lastSeriesDay = std::max(lastSeriesDay, info.finish.datePart());
    });
    // With no event counted, both days stay default-constructed.
    if (!earliest)
        return {};
    // The end is the later of ten years after the latest start's day and the last bounded series
    // day, capped at SearchLimitDay.
    const DateTime last = std::max(latestStart->datePart().addYears(kYearsAfterLatestStart), lastSeriesDay);
    return {earliest->datePart(), std::min(last, SearchLimitDay())};
}

// The export's columns, in their order.
enum Column { Subject, Start, Finish, AllDay, Location, Description, Label, State, Resource, ColumnCount };

// Both tables are indexed by Column, so their order must follow the enum.
const char* const kHeaders[ColumnCount]
    = {"Subject", "Start", "Finish", "All Day", "Location", "Description", "Label", "State", "Resource"};
// Element names in XML, where a name has no spaces.
const char* const kElements[ColumnCount]
    = {"Subject", "Start", "Finish", "AllDay", "Location", "Description", "Label", "State", "Resource"};

// One event's display texts by column, plus the raw times and all-day flag that XML and Excel
// write as typed values.
struct Row {
    QString texts[ColumnCount];
    DateTime start;
    DateTime finish;
    bool allDay = false;
};

QString dateText(DateTime value, bool allDay)
{
    // All-day events show only the date; others show date and time to the minute.
    return value.toQDateTime().toString(allDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::vector<Row> rowsOf(const std::vector<SchedulerEvent>& events, const SchedulerExportOptions& options)
{
    std::vector<Row> rows;
    rows.reserve(events.size());
    for (const SchedulerEvent& event : events) {
        Row row;
        row.start = event.start;
        row.finish = event.finish;
        row.allDay = event.allDay;
        row.texts[Subject] = event.caption;
        row.texts[Start] = dateText(event.start, event.allDay);
        row.texts[Finish] = dateText(event.finish, event.allDay);
        row.texts[AllDay] = event.allDay ? QStringLiteral("Yes") : QStringLiteral("No");
        row.texts[Location] = event.location;
        row.texts[Description] = event.message;
        // A labelName callback names the label; without one, the label colour's name is written.
        row.texts[Label]
            = options.labelName ? options.labelName(event.labelColor) : ColorFromColorRef(event.labelColor).name();
        row.texts[State] = BusyStatusName(event.state);
        // A resource id of 0 leaves the cell empty; an id missing from options.resources is
        // written as its number.
        if (event.resourceId != 0) {
            const auto resource = std::find_if(options.resources.begin(), options.resources.end(),
                [&](const SchedulerResource& r) { return r.id == event.resourceId; });
            row.texts[Resource]
                = resource != options.resources.end() ? resource->name : QString::number(event.resourceId);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString itemCaption(const SchedulerExportOptions& options, int number)
{
    // Every "%d" becomes the 1-based number, so "Event %d" with 3 gives "Event 3"; the copy leaves
    // options untouched, since replace works in place.
    return QString(options.itemCaption).replace(QStringLiteral("%d"), QString::number(number));
}

QString cannotWrite(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// The text formats go through a save file, so a failed export leaves no
// half-written file behind and an existing one as it was.
QString writeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(fileName, file.errorString());
    // A short write fails like a failed commit, and an uncommitted save file is discarded.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return cannotWrite(fileName, file.errorString());
    return {};
}

// A tab or line break inside a value would start a new column or row.
QString flatText(const QString& text)
{
    QString flat = text;
    // "\r\n" is replaced first so a Windows line break becomes one space, not two: "a\r\nb" gives
    // "a b".
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : flat)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return flat;
}

QByteArray textExport(const std::vector<Row>& rows, const SchedulerExportOptions& options)
{
    QString out;
    // As a table: a tab-separated header line, then one line per event. Otherwise each event is a
    // captioned block of header, tab and value lines, with an empty line between blocks.
    if (options.asTable) {
        QStringList headers;
        for (const char* header : kHeaders)
            headers << QString::fromLatin1(header);
        out += headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (const Row& row : rows) {
            QStringList cells;
            for (const QString& text : row.texts)
                cells << flatText(text);
            out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    } else {
        int number = 0;
        for (const Row& row : rows) {
            if (number > 0)
                out += QLatin1Char('\n');
            out += itemCaption(options, ++number) + QLatin1Char('\n');
            for (int column = 0; column < ColumnCount; ++column)
                out += QString::fromLatin1(kHeaders[column]) + QLatin1Char('\t') + flatText(row.texts[column])
                    + QLatin1Char('\n');
        }
    }
    // The text is written as UTF-8.
    return out.toUtf8();
}

QString htmlText(const QString& text)
{
    // Escaping runs first so the inserted <br> tags survive, and "\r\n" is replaced before "\n" so
    // no stray carriage return is left.
    return text.toHtmlEscaped()
        .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
        .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QByteArray htmlExport(const std::vector<Row>& rows, const SchedulerExportOptions& options)
{
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Calendar</title>\n<style>\n"
        "body { font-family: sans-serif; color: #1f2328; margin: 2em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { text-align: left; vertical-align: top; padding: 4px 10px; border-bottom: 1px solid #d0d7de; }\n"
        "th { background: #eef2f7; }\n"
        "h2 { font-size: 1.1em; margin: 1.4em 0 0.4em; }\n"
        "dl { display: grid; grid-template-columns: max-content auto; gap: 2px 14px; margin: 0; }\n"
        "dt { color: #57606a; }\n"
        "dd { margin: 0; }\n"
        "</style>\n</head>\n<body>\n");
    if (options.asTable) {
        out += QStringLiteral("<table>\n<thead>\n<tr>");
        // Header names are fixed Latin-1 text without markup, so they go in unescaped.
        for (const char* header : kHeaders)
            out += QStringLiteral("<th>%1</th>").arg(QString::fromLatin1(header));
        out += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const Row& row : rows) {
            out += QStringLiteral("<tr>");
            for (const QString& text : row.texts)
                out += QStringLiteral("<td>%1</td>").arg(htmlText(text));
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</tbody>\n</table>\n");
    } else {
        // Each event becomes a div with its caption as a heading and a definition list, which the
        // dl grid rule lays out as two columns.
        int number = 0;
        for (const Row& row : rows) {
            out += QStringLiteral("<div class=\"event\">\n<h2>%1</h2>\n<dl>\n")
                       .arg(htmlText(itemCaption(options, ++number)));
            for (int column = 0; column < ColumnCount; ++column)
                out += QStringLiteral("<dt>%1</dt><dd>%2</dd>\n")
                           .arg(QString::fromLatin1(kHeaders[column]), htmlText(row.texts[column]));
            out += QStringLiteral("</dl>\n</div>\n");
        }
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

QString isoText(DateTime value)
{
    // Seconds included, no zone offset.
    return value.toQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QByteArray xmlExport(const std::vector<Row>& rows, const SchedulerExportOptions& options)
{
    QByteArray out;
    // QXmlStreamWriter escapes attribute and element text itself, so values go in unchanged.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Calendar"));
    int number = 0;
    for (const Row& row : rows) {
        xml.writeStartElement(QStringLiteral("Event"));
        ++number;
        // The caption attribute is written only in item mode, though number still counts every
        // event.
        if (!options.asTable)
            xml.writeAttribute(QStringLiteral("Caption"), itemCaption(options, number));
        for (int column = 0; column < ColumnCount; ++column) {
            const QString name = QString::fromLatin1(kElements[column]);
            // Start and finish come from the raw times in ISO form and all-day as true or false,
            // not from the display texts.
            if (column == Start || column == Finish)
                xml.writeTextElement(name, isoText(column == Start ? row.start : row.finish));
            else if (column == AllDay)
                xml.writeTextElement(name, row.allDay ? QStringLiteral("true") : QStringLiteral("false"));
            else
                xml.writeTextElement(name, row.texts[column]);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

lxw_datetime excelDate(DateTime value)
{
    const QDateTime moment = value.toQDateTime();
    // Milliseconds go into the fractional seconds: 12 s and 500 ms give 12.5.
    return {moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
        moment.time().minute(), moment.time().second() + moment.time().msec() / 1000.0};
}

// A workbook of one sheet "Calendar"; dates are date cells, so the sheet sorts
// and computes with them.
QString excelExport(const QString& fileName, const std::vector<Row>& rows, const SchedulerExportOptions& options)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* workbook = workbook_new(path.constData());
    // workbook_new gives null when the workbook cannot be created.
    if (!workbook)
        return cannotWrite(fileName, QStringLiteral("the workbook could not be made"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Calendar");
    // Three shared formats: bold for headers and captions, date-time for the two date columns, and
    // wrapped, top-aligned text for descriptions.
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm");
    format_set_align(dateTime, LXW_ALIGN_LEFT);
    lxw_format* wrapped = workbook_add_format(workbook);
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);

    // Writes one value by its column: dates as date cells, all-day as a boolean cell, everything
    // else as a UTF-8 string.
    const auto writeValue = [&](lxw_row_t line, lxw_col_t cell, const Row& row, int column) {
        if (column == Start || column == Finish) {
            lxw_datetime value = excelDate(column == Start ? row.start : row.finish);
            worksheet_write_datetime(sheet, line, cell, &value, dateTime);
        } else if (column == AllDay) {
            worksheet_write_boolean(sheet, line, cell, row.allDay, nullptr);
        } else {
            worksheet_write_string(
                sheet, line, cell, row.texts[column].toUtf8().constData(), column == Description ? wrapped : nullptr);
        }
    };

    if (options.asTable) {
        // Widths in the library's character units, one per Column.
        const double widths[ColumnCount] = {32, 17, 17, 8, 20, 40, 12, 14, 18};
        for (int column = 0; column < ColumnCount; ++column) {
            worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), widths[column], nullptr);
            worksheet_write_string(sheet, 0, lxw_col_t(column), kHeaders[column], bold);
        }
        // Row 0 holds the headers and stays frozen; events follow from row 1.
        worksheet_freeze_panes(sheet, 1, 0);
        lxw_row_t line = 1;
        for (const Row& row : rows) {
            for (int column = 0; column < ColumnCount; ++column)
                writeValue(line, lxw_col_t(column), row, column);
            ++line;
        }
    } else {
        // Item mode puts labels in column A and values in column B. Each event takes a caption
        // row, nine value rows and a blank one, so the second caption lands on 0-based row 11.
        worksheet_set_column(sheet, 0, 0, 14, nullptr);
        worksheet_set_column(sheet, 1, 1, 40, nullptr);
        lxw_row_t line = 0;
        int number = 0;
        for (const Row& row : rows) {
            worksheet_write_string(sheet, line++, 0, itemCaption(options, ++number).toUtf8().constData(), bold);
            for (int column = 0; column < ColumnCount; ++column) {
                worksheet_write_string(sheet, line, 0, kHeaders[column], nullptr);
                writeValue(line++, 1, row, column);
            }
            ++line;
        }
    }
    // workbook_close writes the file and frees the workbook; a failure code is turned into text.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return cannotWrite(fileName, QString::fromUtf8(lxw_strerror(error)));
    return {};
}

} // namespace

std::vector<SchedulerEvent> EventsToExport(
    const SchedulerEventStore& store, std::optional<DateTime> from, std::optional<DateTime> to)
{
    // Both bounds are cut to whole days; a missing one comes from wholeRange.
    DateTime first = from ? from->datePart() : DateTime();
    DateTime last = to ? to->datePart() : DateTime();
    if (!from || !to) {
        const auto [wholeFirst, wholeLast] = wholeRange(store);
        if (!from)
            first = wholeFirst;
        if (!to)
            last = wholeLast;
    }
    // A last day before the first gives no events.
    if (last < first)
        return {};
    // The period ends at the start of the day after last, so the to day counts whole.
    const DateTime end = last.addDays(1);
    // No resource is given, so events of every resource are exported.
    std::vector<SchedulerEvent> events = store.occurrencesIn(first, end);
    // Only those that start in the days; one reaching in from before is the
    // earlier day's.
    events.erase(std::remove_if(events.begin(), events.end(),
                     [&](const SchedulerEvent& event) { return event.start < first || event.start >= end; }),
        events.end());
    return events;
}

SchedulerExportResult ExportSchedulerEvents(const SchedulerEventStore& store, SchedulerExportFormat format,
    const QString& fileName, const SchedulerExportOptions& options)
{
    SchedulerExportResult result;
    // An empty name fails before any event is read.
    if (fileName.isEmpty()) {
        result.errorText = QStringLiteral("No file name was given.");
        return result;
    }
    const std::vector<Row> rows = rowsOf(EventsToExport(store, options.from, options.to), options);
    switch (format) {
    case SchedulerExportFormat::Excel: result.errorText = excelExport(fileName, rows, options); break;
    case SchedulerExportFormat::Text: result.errorText = writeFile(fileName, textExport(rows, options)); break;
    case SchedulerExportFormat::Html: result.errorText = writeFile(fileName, htmlExport(rows, options)); break;
    case SchedulerExportFormat::Xml: result.errorText = writeFile(fileName, xmlExport(rows, options)); break;
    // A value outside the enum is reported with its number.
    default: result.errorText = QStringLiteral("Unknown export format %1.").arg(int(format)); break;
    }
    // eventCount is 0 whenever the export fails.
    result.ok = result.errorText.isEmpty();
    result.eventCount = result.ok ? int(rows.size()) : 0;
    return result;
}

} // namespace velmora
