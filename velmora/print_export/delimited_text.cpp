/*
 * Writes and reads separated text fields. QuoteDelimitedField wraps a field in quotes only when it
 * needs them. ParseDelimitedText splits text back into records with a character-by-character scan
 * that tracks whether it is inside quotes.
 */
#include "velmora/print_export/delimited_text.h"

namespace velmora {

// For example a"b with a comma separator becomes "a""b". A field holding none of the separator, a
// quote or a line break is returned unchanged.
QString QuoteDelimitedField(const QString& value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A quote opens a quoted field only as the field's first character; elsewhere it is kept as text.
// Inside quotes, a doubled quote gives one quote and line breaks stay in the field. Their LF still
// advances line, so errorLine names the line where an unclosed quote began.
DelimitedRecords ParseDelimitedText(const QString& text, QChar separator)
{
    DelimitedRecords result;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int quoteLine = 0;
    auto endRecord = [&]() {
        record << field;
        field.clear();
        fieldStarted = false;
        // A blank line is no record.
        if (!(record.size() == 1 && record.first().isEmpty()))
            result.records << record;
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                continue;
            endRecord();
            ++line;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // An unclosed quote discards every record, so the caller never gets a partial table.
    if (quoted) {
        result.error = QStringLiteral("a quoted field is never closed: the file ends early");
        result.errorLine = quoteLine;
        result.records.clear();
        return result;
    }
    // Text that does not end in a line break still yields its last record; text that ends in one
    // adds nothing here.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    return result;
}

} // namespace velmora
