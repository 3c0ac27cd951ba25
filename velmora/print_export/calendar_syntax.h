#pragma once
// The shape of an iCalendar or vCalendar file checked before anything is
// read from it: readable UTF-8 text, content lines of the form
// NAME[;PARAM]:VALUE, and every BEGIN closed by its END. The parser we use
// accepts nearly anything, so a truncated or garbled file would otherwise
// import half its items without a word.

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

struct CalendarSyntaxError {
    int line = 0; // 1 for the file's first line
    QString text;
};

// The file's text without a byte-order mark.
QByteArray WithoutByteOrderMark(const QByteArray& bytes);

// The first problem of the file, or none.
std::optional<CalendarSyntaxError> CheckCalendarSyntax(const QByteArray& bytes);

} // namespace velmora
