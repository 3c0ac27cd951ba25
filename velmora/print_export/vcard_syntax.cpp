/*
 * Reads vCard bytes into cards, and writes text values and content lines back out. ParseVCards
 * strips a UTF-8 byte order mark and unfolds the physical lines into logical lines that keep the
 * line number where each began. It parses each logical line into a property and gathers the
 * properties found between BEGIN:VCARD and END:VCARD into cards. The first fault of any kind drops
 * every card read so far and records the fault's message and line. Parsed values stay escaped:
 * SplitVCardValue and UnescapeVCardText undo that, while EscapeVCardText and FoldVCardLine make
 * lines for writing.
 */
#include "velmora/print_export/vcard_syntax.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace velmora {

namespace {

// The limit counts octets, not characters, and excludes the CRLF; a continuation line holds one
// octet less because its leading space counts.
constexpr int kFoldOctets = 75;

// One unfolded property line, with the 1-based physical line it started on, so that faults can
// name that line.
struct LogicalLine {
    QByteArray text;
    int line = 0;
};

// Filled by parseProperty when it returns nullopt, and turned by ParseVCards into the file's
// error.
struct Fault {
    QString message;
    int line = 0;
};

// Looks only before the first colon (or at the whole line when it has none), without case, so a
// value that merely contains the word does not count.
bool isQuotedPrintable(const QByteArray& line)
{
    const int colon = line.indexOf(':');
    return line.left(colon < 0 ? line.size() : colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Folded lines joined again. A quoted-printable value of the 2.1 kind ends a
// line with "=" when it goes on, and the next line need not be indented.
QList<LogicalLine> unfold(const QByteArray& bytes)
{
    QList<LogicalLine> lines;
    // Splitting on LF alone handles both LF and CRLF files; the CR is chopped from each piece
    // below.
    const QList<QByteArray> physical = bytes.split('\n');
    bool softBreak = false;
    for (int i = 0; i < physical.size(); ++i) {
        QByteArray text = physical[i];
        if (text.endsWith('\r'))
            text.chop(1);
        // A fold starts with one space or tab, and only that one character is dropped; a soft
        // break's next line is joined whole, keeping any leading blanks.
        const bool folded = !text.isEmpty() && (text[0] == ' ' || text[0] == '\t');
        if (!lines.isEmpty() && (softBreak || folded)) {
            lines.last().text += softBreak ? text : text.mid(1);
        } else if (text.trimmed().isEmpty()) {
            softBreak = false;
            continue;
        } else {
            lines.append({text, i + 1});
        }
        // Valid here, because each path that reaches this line has just appended to or joined onto
        // the last line.
        LogicalLine& current = lines.last();
        // Checked again after every join, so a value can span several soft breaks. For example,
        // "NOTE;ENCODING=QUOTED-PRINTABLE:Hel=" followed by "lo" becomes "...:Hello", with the "="
        // chopped.
        softBreak = current.text.endsWith('=') && isQuotedPrintable(current.text);
        if (softBreak)
            current.text.chop(1);
    }
    return lines;
}

// Splits on the separator where it is not inside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator)
{
    // Quotes toggle the state but stay in the part. Empty parts are kept, and there is always at
    // least one part, so "A;;B" gives three parts.
    QList<QByteArray> parts;
    QByteArray part;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

// The first colon outside double quotes, so a quoted parameter value holding a colon does not end
// the head; -1 when there is none.
int valueColon(const QByteArray& text)
{
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// Each "=" followed by two hex digits becomes one byte, so "=C3=A9" gives the bytes 0xC3 0xA9. An
// "=" that is not followed by two hex digits is copied as it stands.
QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes += char(code);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

// Keeps fault messages short: the first 40 bytes, with "..." added when the line is longer.
QString shown(const QByteArray& text)
{
    const QString line = QString::fromUtf8(text.left(40));
    return text.size() > 40 ? line + QStringLiteral("...") : line;
}

std::optional<VCardProperty> parseProperty(const LogicalLine& logical, Fault& fault)
{
    const int colon = valueColon(logical.text);
    // A colon at position 0 (an empty name) or no colon at all leaves the head empty, and the
    // syntax check below refuses the line.
    const QList<QByteArray> head = colon > 0 ? splitOutsideQuotes(logical.text.left(colon), ';') : QList<QByteArray>();
    QByteArray name = head.isEmpty() ? QByteArray() : head.first().trimmed();
    if (const int dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1); // "item1.TEL": the group only ties lines together
    // Letters, digits and hyphens only; the name is checked after its group is dropped.
    static const QRegularExpression nameSyntax(QStringLiteral("^[A-Za-z0-9-]+$"));
    if (colon <= 0 || !nameSyntax.match(QString::fromLatin1(name)).hasMatch()) {
        fault = {QStringLiteral("\"%1\" is not a vCard property (NAME:value); correct or remove the line and "
                                "import again").arg(shown(logical.text)),
                 logical.line};
        return std::nullopt;
    }
    VCardProperty property;
    property.name = QString::fromLatin1(name).toUpper();
    property.line = logical.line;
    for (int i = 1; i < head.size(); ++i) {
        const QByteArray& parameter = head[i];
        const int equals = parameter.indexOf('=');
        // Bare vCard 2.1 parameters such as "TEL;HOME;VOICE:" become types, except for the three
        // encoding words, which are stored as an ENCODING parameter.
        if (equals < 0) {
            const QString bare = QString::fromUtf8(parameter).trimmed();
            const QString upper = bare.toUpper();
            if (upper == QLatin1String("QUOTED-PRINTABLE") || upper == QLatin1String("BASE64")
                || upper == QLatin1String("8BIT"))
                property.parameters.append({QStringLiteral("ENCODING"), upper});
            else if (!bare.isEmpty())
                property.types << bare.toLower();
            continue;
        }
        const QString key = QString::fromUtf8(parameter.left(equals)).trimmed().toUpper();
        QString value = QString::fromUtf8(parameter.mid(equals + 1)).trimmed();
        // "TYPE=\"home,work\"" and "TYPE=home;TYPE=work" both give the types home and work.
        if (key == QLatin1String("TYPE")) {
            value.remove(QLatin1Char('"'));
            for (const QString& type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                property.types << type.trimmed().toLower();
        } else {
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            property.parameters.append({key, value});
        }
    }
    // Quoted-printable is undone before any character set decoding, because it yields the bytes of
    // the named set. A BASE64 value is not decoded here and stays as its text.
    QByteArray raw = logical.text.mid(colon + 1);
    if (property.parameter(QStringLiteral("ENCODING")).compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive)
        == 0)
        raw = decodeQuotedPrintable(raw);
    const QString charset = property.parameter(QStringLiteral("CHARSET"));
    if (!charset.isEmpty()) {
        // An unknown CHARSET name refuses the whole file instead of guessing at the decoding.
        QStringDecoder decoder(charset.toLatin1().constData());
        if (!decoder.isValid()) {
            fault = {QStringLiteral("the character set \"%1\" is unknown; save the file as UTF-8 and import again")
                         .arg(charset),
                     logical.line};
            return std::nullopt;
        }
        property.value = decoder.decode(raw);
        return property;
    }
    // Without a CHARSET, only valid UTF-8 is accepted; any invalid sequence refuses the file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    property.value = utf8.decode(raw);
    if (utf8.hasError()) {
        fault = {QStringLiteral("the text is not UTF-8 and no CHARSET parameter names its character set; save the "
                                "file as UTF-8 and import again"),
                 logical.line};
        return std::nullopt;
    }
    return property;
}

} // namespace

// Exact, case-sensitive key match, and the first match wins. An absent parameter and an empty one
// both return an empty string.
QString VCardProperty::parameter(const QString& name) const
{
    for (const auto& [key, value] : parameters)
        if (key == name)
            return value;
    return {};
}

// Names are stored in upper case, so callers must pass the name in upper case as well.
const VCardProperty* VCard::first(const QString& name) const
{
    for (const VCardProperty& property : properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

VCardFile ParseVCards(const QByteArray& bytes)
{
    VCardFile file;
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    std::optional<VCard> open;
    // Clearing the cards means a faulty file yields no cards at all, never a partial list.
    auto refuse = [&file](const Fault& fault) {
        file.cards.clear();
        file.error = fault.message;
        file.errorLine = fault.line;
        return file;
    };
    for (const LogicalLine& logical : unfold(text)) {
        Fault fault;
        std::optional<VCardProperty> property = parseProperty(logical, fault);
        if (!property)
            return refuse(fault);
        const bool begin = property->name == QLatin1String("BEGIN");
        const bool end = property->name == QLatin1String("END");
        // Only a value of VCARD, after trimming and without regard to case, opens or closes a
        // card. Any other BEGIN or END is an ordinary property inside a card and a fault outside
        // one.
        const bool isCard = property->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        if (begin && isCard) {
            // Nested cards are refused, and the message names the line of the card that is still
            // open.
            if (open)
                return refuse({QStringLiteral("the card that starts on line %1 has no END:VCARD before the next "
                                              "card; add it and import again").arg(open->line),
                               open->line});
            open = VCard{{}, logical.line};
        } else if (end && isCard) {
            if (!open)
                return refuse({QStringLiteral("END:VCARD without BEGIN:VCARD; correct the file and import again"),
                               logical.line});
            file.cards.append(*open);
            open.reset();
        } else if (!open) {
            return refuse({QStringLiteral("\"%1\" stands outside BEGIN:VCARD and END:VCARD; correct the file and "
                                          "import again").arg(shown(logical.text)),
                           logical.line});
        } else {
            open->properties.append(*property);
        }
    }
    // Input that is empty or blank ends here with no cards and no error.
    if (open)
        return refuse({QStringLiteral("the card that starts on line %1 has no END:VCARD; the file may be cut "
                                      "short, so check it and import again").arg(open->line),
                       open->line});
    return file;
}

// A backslash and the character after it are copied together, so an escaped separator never
// splits. Each part is unescaped only after the split: "a\;b;c" gives "a;b" and "c". An empty
// value gives one empty part.
QStringList SplitVCardValue(const QString& value, QChar separator)
{
    QStringList parts;
    QString part;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part += c;
            part += value[++i];
        } else if (c == separator) {
            parts << UnescapeVCardText(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts << UnescapeVCardText(part);
    return parts;
}

// "\n" and "\N" become a line feed, and any other escaped character stands for itself ("\," gives
// ","). A lone trailing backslash is kept.
QString UnescapeVCardText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// CRLF, a lone CR and a lone LF each become the two characters "\n", so "a,b\r\nc" gives
// "a\,b\nc". Colons are not escaped.
QString EscapeVCardText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            escaped += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The first segment takes 75 octets and each later one 74 after its leading space. For example,
// 160 ASCII bytes are written as 75, then 74, then 11. An empty line gives just CRLF.
QByteArray FoldVCardLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray folded;
    int start = 0;
    int room = kFoldOctets;
    // The index start + room is always inside the array here, because more than room bytes remain.
    while (bytes.size() - start > room) {
        int cut = start + room;
        // Never between the bytes of one character.
        while (cut > start && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        folded += bytes.mid(start, cut - start);
        folded += "\r\n ";
        start = cut;
        room = kFoldOctets - 1;
    }
    folded += bytes.mid(start);
    folded += "\r\n";
    return folded;
}

} // namespace velmora
