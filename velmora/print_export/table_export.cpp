/*
 * Copies every row of one kind of item from the database into a file. ExportTable is the entry
 * point: readTable runs the kind's SELECT through SQLite and holds the whole result in a Table,
 * with dates already turned into ISO text. One writer, chosen by the format, then walks that
 * Table: writeDelimited for the four text flavours, writeExcel for a workbook, writeDatabase for a
 * one-table SQLite file. Every failure is thrown as an Exception, which ExportTable turns into the
 * result's error text, so rows stays 0 unless a writer returned.
 */
#include "velmora/print_export/table_export.h"

#include "datastore/db_connection.h"
#include "foundation/date_time.h"
#include "platform/exception.h"
#include "velmora/print_export/delimited_text.h"

#include <QFile>
#include <QSaveFile>
#include <QVariant>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <memory>
#include <variant>

namespace velmora {

namespace {

// One result column as SQLite declares it; declaredType is the upper-cased declared type, or empty
// when SQLite gives none, and the two flags are read from it.
struct Column {
    QString name;
    bool isDate = false;
    bool isBlob = false;
    QString declaredType;
};

// Null, a number, text or bytes, as the row holds it; dates already as ISO text.
using Cell = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// Each row holds one Cell per column, in the order of columns.
struct Table {
    QList<Column> columns;
    QList<QList<Cell>> rows;
};

// Appointments and tasks share the ITask table and are told apart by IsTask: 0 is an appointment,
// any other value a task. Ordering by the key keeps the row order the same from one export to the
// next.
QString selectOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Contacts: return QStringLiteral("SELECT * FROM Contacts ORDER BY ContactID");
    case ExportKind::Appointments: return QStringLiteral("SELECT * FROM ITask WHERE IsTask = 0 ORDER BY ITaskID");
    case ExportKind::Tasks: return QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0 ORDER BY ITaskID");
    case ExportKind::Notes: return QStringLiteral("SELECT * FROM Notes ORDER BY NoteID");
    }
    return {};
}

// The number is read as days by DateTime::fromDays. A moment with a time part gives
// "yyyy-MM-ddTHH:mm:ss"; one without gives the date alone.
QString isoText(double days)
{
    const DateTime moment = DateTime::fromDays(days);
    return moment.hasTimePart() ? moment.toQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                : moment.date().toString(Qt::ISODate);
}

// Column facts are read once from the prepared statement, before any step, so the date test goes
// by declared type only: DATETIME in any letter case converts numbers to ISO text, while a column
// declared DATE stays numeric.
Table readTable(DbConnection& db, ExportKind kind)
{
    Table table;
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = selectOf(kind).toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    // The statement is finalized on every way out, including the throws below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(statement, sqlite3_finalize);
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(statement, i));
        const char* type = sqlite3_column_decltype(statement, i);
        column.declaredType = QString::fromLatin1(type ? type : "").toUpper();
        column.isDate = column.declaredType == QLatin1String("DATETIME");
        column.isBlob = column.declaredType == QLatin1String("BLOB");
        table.columns << column;
    }
    // The loop stops at the first result that is not a row. Only SQLITE_DONE means all rows were
    // read; anything else is thrown, and the rows gathered so far are dropped.
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QList<Cell> row;
        for (int i = 0; i < count; ++i) {
            // The branch follows each value's own storage type, not the column's, since one SQLite
            // column can hold mixed types. Text stored in a DATETIME column passes through
            // unchanged, and only numbers there are converted.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: row << Cell(); break;
            case SQLITE_INTEGER:
                if (table.columns[i].isDate)
                    row << Cell(isoText(double(sqlite3_column_int64(statement, i))));
                else
                    row << Cell(qint64(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT:
                if (table.columns[i].isDate)
                    row << Cell(isoText(sqlite3_column_double(statement, i)));
                else
                    row << Cell(sqlite3_column_double(statement, i));
                break;
            case SQLITE_BLOB:
                row << Cell(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                       sqlite3_column_bytes(statement, i)));
                break;
            default:
                row << Cell(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                              sqlite3_column_bytes(statement, i)));
                break;
            }
        }
        table.rows << row;
    }
    if (step != SQLITE_DONE)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    return table;
}

// Text for a text file or a sheet: bytes as base64, so a picture survives.
QString textOf(const Cell& cell)
{
    // Null gives an empty field. Doubles use 17 significant digits so the text reads back as the
    // same value; 0.1 becomes "0.10000000000000001".
    if (const auto* number = std::get_if<qint64>(&cell))
        return QString::number(*number);
    if (const auto* real = std::get_if<double>(&cell))
        return QString::number(*real, 'g', 17);
    if (const auto* text = std::get_if<QString>(&cell))
        return *text;
    if (const auto* bytes = std::get_if<QByteArray>(&cell))
        return QString::fromLatin1(bytes->toBase64());
    return {};
}

// The whole file is built as one string and written at once: first the header line of column
// names, then one line per row, each field quoted by QuoteDelimitedField for the chosen separator.
void writeDelimited(const Table& table, TableFormat format, const QString& path)
{
    const bool tabs = format == TableFormat::TsvDos || format == TableFormat::TsvWindows;
    const QChar separator = tabs ? QLatin1Char('\t') : QLatin1Char(',');
    // Both end lines with CRLF and write UTF-8; the Windows flavour starts
    // with a byte-order mark, which spreadsheet programs need to read UTF-8
    // as such, while the DOS flavour leaves it out for older tools.
    const bool byteOrderMark = format == TableFormat::CsvWindows || format == TableFormat::TsvWindows;
    QString text;
    auto addLine = [&](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << QuoteDelimitedField(field, separator);
        text += quoted.join(separator) + QStringLiteral("\r\n");
    };
    QStringList header;
    for (const Column& column : table.columns)
        header << column.name;
    addLine(header);
    for (const QList<Cell>& row : table.rows) {
        QStringList fields;
        for (const Cell& cell : row)
            fields << textOf(cell);
        addLine(fields);
    }
    // QSaveFile writes to a temporary file, and only commit puts it at path, so a failed write
    // leaves any earlier file there untouched.
    QSaveFile file(path);
    QByteArray bytes = text.toUtf8();
    if (byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("%1 could not be written (%2)").arg(path, file.errorString()));
}

// Any earlier file is removed first, so the workbook starts fresh. Row 0 is the bold header, which
// is why each data row index is shifted by one.
void writeExcel(const Table& table, ExportKind kind, const QString& path)
{
    QFile::remove(path);
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        throw Exception(QStringLiteral("%1 could not be made").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, ExportKindName(kind).toUtf8().constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (int c = 0; c < table.columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.columns[c].name.toUtf8().constData(), bold);
    // Freezing below row 0 keeps the header in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QList<Cell>& row = table.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const Cell& cell = row[c];
            const auto at = lxw_row_t(r + 1);
            // Numbers go in as sheet numbers, integers converted to double. Null cells are left
            // empty, and text and bytes go through textOf, bytes as base64.
            if (const auto* number = std::get_if<qint64>(&cell))
                worksheet_write_number(sheet, at, lxw_col_t(c), double(*number), nullptr);
            else if (const auto* real = std::get_if<double>(&cell))
                worksheet_write_number(sheet, at, lxw_col_t(c), *real, nullptr);
            else if (!std::holds_alternative<std::monostate>(cell))
                worksheet_write_string(sheet, at, lxw_col_t(c), textOf(cell).toUtf8().constData(), nullptr);
        }
    }
    // The file is written only when the workbook is closed, so errors from the whole write surface
    // here.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw Exception(QStringLiteral("%1 could not be written (%2)").arg(path, QString::fromUtf8(lxw_strerror(error))));
}

// Quotes a name as an SQL identifier, doubling inner quotes: a"b becomes "a""b".
QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A database file of one table standing in for an Access file: the same
// columns, dates as ISO text. Written without a write-ahead log, so the file
// is whole on its own.
void writeDatabase(const Table& table, ExportKind kind, const QString& path)
{
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is closed on every way out. SQLite can hand back a handle even when opening
    // fails, so fail reads the message from it; only a null handle falls back to the fixed text.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> out(raw, sqlite3_close);
    auto fail = [&]() {
        throw Exception(QStringLiteral("%1 could not be written (%2)")
                            .arg(path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory")));
    };
    if (opened != SQLITE_OK)
        fail();
    QStringList definitions;
    QStringList marks;
    for (const Column& column : table.columns) {
        // Date cells already hold ISO text, so their column is declared TEXT, as is a column with
        // no declared type.
        const QString type = column.isDate || column.declaredType.isEmpty() ? QStringLiteral("TEXT")
                                                                            : column.declaredType;
        definitions << quotedName(column.name) + QLatin1Char(' ') + type;
        marks << QStringLiteral("?");
    }
    const QString name = quotedName(ExportKindName(kind));
    // BEGIN runs in the same call as CREATE, so the table and every insert form one transaction
    // that only the COMMIT below makes lasting. If fail throws first, closing the handle with the
    // transaction still open rolls it back.
    const QByteArray create = QStringLiteral("BEGIN; CREATE TABLE %1 (%2);")
                                  .arg(name, definitions.join(QStringLiteral(", ")))
                                  .toUtf8();
    if (sqlite3_exec(raw, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, insert.constData(), -1, &statement, nullptr) != SQLITE_OK)
        fail();
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(statement, sqlite3_finalize);
    for (const QList<Cell>& row : table.rows) {
        // The statement is reset before each row so it can run again; every column is bound again
        // for each row, so no value carries over from the previous one.
        sqlite3_reset(statement);
        for (int c = 0; c < row.size(); ++c) {
            const Cell& cell = row[c];
            if (const auto* number = std::get_if<qint64>(&cell)) {
                sqlite3_bind_int64(statement, c + 1, *number);
            } else if (const auto* real = std::get_if<double>(&cell)) {
                sqlite3_bind_double(statement, c + 1, *real);
            } else if (const auto* text = std::get_if<QString>(&cell)) {
                const QByteArray bytes = text->toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array goes away at
                // the end of this branch.
                sqlite3_bind_text(statement, c + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else if (const auto* bytes = std::get_if<QByteArray>(&cell)) {
                sqlite3_bind_blob(statement, c + 1, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, c + 1);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            fail();
    }
    // The insert statement is finalized before the commit, so none is still open when the
    // transaction ends and the handle closes.
    guard.reset();
    if (sqlite3_exec(raw, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

} // namespace

QString ExportKindName(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Contacts: return QStringLiteral("Contacts");
    case ExportKind::Appointments: return QStringLiteral("Appointments");
    case ExportKind::Tasks: return QStringLiteral("Tasks");
    case ExportKind::Notes: return QStringLiteral("Notes");
    }
    return {};
}

// Compares case-insensitively against ExportKindName, so "contacts" matches Contacts; any other
// name gives nullopt.
std::optional<ExportKind> ExportKindNamed(const QString& name)
{
    for (ExportKind kind : {ExportKind::Contacts, ExportKind::Appointments, ExportKind::Tasks, ExportKind::Notes})
        if (ExportKindName(kind).compare(name, Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

QString TableFormatName(TableFormat format)
{
    switch (format) {
    case TableFormat::CsvDos: return QStringLiteral("Comma Separated Values (DOS)");
    case TableFormat::CsvWindows: return QStringLiteral("Comma Separated Values (Windows)");
    case TableFormat::TsvDos: return QStringLiteral("Tab Separated Values (DOS)");
    case TableFormat::TsvWindows: return QStringLiteral("Tab Separated Values (Windows)");
    case TableFormat::Excel: return QStringLiteral("Microsoft Excel");
    case TableFormat::Access: return QStringLiteral("Microsoft Access");
    }
    return {};
}

QList<TableFormat> TableFormats()
{
    return {TableFormat::CsvDos, TableFormat::CsvWindows, TableFormat::TsvDos,
            TableFormat::TsvWindows, TableFormat::Excel, TableFormat::Access};
}

QString TableFormatSuffix(TableFormat format)
{
    switch (format) {
    case TableFormat::CsvDos:
    case TableFormat::CsvWindows: return QStringLiteral("csv");
    case TableFormat::TsvDos:
    case TableFormat::TsvWindows: return QStringLiteral("txt");
    case TableFormat::Excel: return QStringLiteral("xlsx");
    case TableFormat::Access: return QStringLiteral("db");
    }
    return {};
}

// rows is set only after the writer returns. Any std::exception from reading or writing becomes
// the error text, with a hint about the folder appended.
TableExportResult ExportTable(DbConnection& db, ExportKind kind, TableFormat format, const QString& path)
{
    TableExportResult result;
    try {
        const Table table = readTable(db, kind);
        switch (format) {
        case TableFormat::Excel: writeExcel(table, kind, path); break;
        case TableFormat::Access: writeDatabase(table, kind, path); break;
        default: writeDelimited(table, format, path); break;
        }
        result.rows = int(table.rows.size());
    } catch (const std::exception& error) {
        result.error = Exception::messageOf(error)
            + QStringLiteral("; check that the folder can be written and has free space");
    }
    return result;
}

} // namespace velmora
