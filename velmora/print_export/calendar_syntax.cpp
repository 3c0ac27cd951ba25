/*
 * Checks an iCalendar file before it is parsed. It strips a UTF-8 byte-order mark, decodes each
 * physical line as UTF-8 and joins folded lines into content lines. Each content line is checked
 * against NAME[;PARAM]:VALUE while a stack of open BEGIN components is kept, which each END must
 * close innermost first. The check stops at the first problem and names the line its content line
 * begins on.
 */
#include "velmora/print_export/calendar_syntax.h"

#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

namespace velmora {

QByteArray WithoutByteOrderMark(const QByteArray& bytes)
{
    // These three bytes are the UTF-8 byte-order mark.
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

std::optional<CalendarSyntaxError> CheckCalendarSyntax(const QByteArray& bytes)
{
    const QByteArray text = WithoutByteOrderMark(bytes);
    const QList<QByteArray> lines = text.split('\n');
    static const QRegularExpression contentLine(QStringLiteral("^[A-Za-z0-9-]+(;[^:]*)?:"));
    struct Open {
        QString name;
        int line;
    };
    QList<Open> open;
    bool sawCalendar = false;
    // A folded line continues the content line above it, so the line a
    // problem is named on is where its content line begins.
    QString logical;
    int logicalLine = 0;
    // Blank content lines pass. Outside any component only BEGIN:VCALENDAR is accepted, so text
    // before it or after the final END is caught here; this also keeps open non-empty when the END
    // branch below is reached.
    auto check = [&](const QString& content, int lineNumber) -> std::optional<CalendarSyntaxError> {
        if (content.trimmed().isEmpty())
            return std::nullopt;
        if (!contentLine.match(content).hasMatch())
            return CalendarSyntaxError{lineNumber, QStringLiteral("\"%1\" is not a NAME:VALUE line of a calendar file")
                                                       .arg(content.left(40))};
        // The name is what comes before the first colon and the first semicolon, upper-cased, so
        // "dtstart;TZID=x:..." gives DTSTART.
        const QString name = content.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0).toUpper();
        const QString value = content.section(QLatin1Char(':'), 1).trimmed().toUpper();
        if (open.isEmpty() && !(name == QLatin1String("BEGIN") && value == QLatin1String("VCALENDAR")))
            return CalendarSyntaxError{lineNumber, sawCalendar
                                                       ? QStringLiteral("\"%1\" stands after END:VCALENDAR")
                                                             .arg(content.left(40))
                                                       : QStringLiteral("the file does not begin with BEGIN:VCALENDAR")};
        if (name == QLatin1String("BEGIN")) {
            if (value.isEmpty())
                return CalendarSyntaxError{lineNumber, QStringLiteral("BEGIN names no component")};
            open.append({value, lineNumber});
            sawCalendar = true;
        } else if (name == QLatin1String("END")) {
            if (open.last().name != value)
                return CalendarSyntaxError{lineNumber, QStringLiteral("END:%1 closes BEGIN:%2 of line %3")
                                                           .arg(value, open.last().name)
                                                           .arg(open.last().line)};
            open.removeLast();
        }
        return std::nullopt;
    };
    for (int index = 0; index < lines.size(); ++index) {
        QByteArray raw = lines[index];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A stateless decoder for each line, so an error is reported at the line holding the bad
        // bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString line = decoder.decode(raw);
        if (decoder.hasError())
            return CalendarSyntaxError{index + 1, QStringLiteral("the text is not UTF-8; save the file as UTF-8 "
                                                                 "and import it again")};
        // A line starting with a space or tab continues the previous content line, its first
        // character dropped; at the very start of the file there is nothing to continue, so such a
        // line is checked as a content line of its own.
        if (!line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t')) && logicalLine > 0) {
            logical += line.mid(1);
            continue;
        }
        // The previous content line is complete once a non-folded line begins; the last one is
        // checked after the loop.
        if (logicalLine > 0)
            if (auto problem = check(logical, logicalLine))
                return problem;
        logical = line;
        logicalLine = index + 1;
    }
    if (logicalLine > 0)
        if (auto problem = check(logical, logicalLine))
            return problem;
    if (!sawCalendar)
        return CalendarSyntaxError{1, QStringLiteral("the file holds no calendar (no BEGIN:VCALENDAR)")};
    // An unclosed component is reported at the line of the innermost BEGIN still open.
    if (!open.isEmpty())
        return CalendarSyntaxError{open.last().line, QStringLiteral("BEGIN:%1 is never closed: the file ends early; "
                                                                    "it may be cut short, export it again")
                                                         .arg(open.last().name)};
    return std::nullopt;
}

} // namespace velmora
