#pragma once
// Comma- and tab-separated text: one record a line, a field holding the
// separator, a quote or a line break is quoted ("" for a quote inside).

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

QString QuoteDelimitedField(const QString& value, QChar separator);

struct DelimitedRecords {
    QList<QStringList> records;
    QString error;  // set when the text ends inside a quoted field
    int errorLine = 0;
};

// The records of the text (a byte-order mark already removed); CRLF and LF
// both end a record.
DelimitedRecords ParseDelimitedText(const QString& text, QChar separator);

} // namespace velmora
