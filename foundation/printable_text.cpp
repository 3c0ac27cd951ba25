#include "foundation/printable_text.h"

#include <QByteArray>

namespace velmora {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char byte)
{
    out += "\\x";
    // High nibble first, in lower-case digits: byte 0x1b gives "\x1b".
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// The length of the valid UTF-8 sequence at text[i], 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // Leads 0xc0, 0xc1 and 0xf5 and above start only overlong or out-of-range forms, and
    // 0x80..0xbf are continuation bytes, so all of them fall to the else branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // Tighter second-byte ranges reject the rest: after 0xe0 a byte below 0xa0 would be
        // overlong, after 0xed one above 0x9f a surrogate, and after 0xf4 one above 0x8f beyond
        // U+10FFFF.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xbf)
            return 0;
    return length;
}

} // namespace

void AppendPrintable(std::string& out, std::string_view utf8, LineLayout layout)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Runs of plain text are copied in one go: the common case.
        std::size_t plain = i;
        while (plain < utf8.size()) {
            const unsigned char c = static_cast<unsigned char>(utf8[plain]);
            if (c < 0x20 || c >= 0x7f || c == '\\')
                break;
            ++plain;
        }
        out.append(utf8.data() + i, plain - i);
        i = plain;
        if (i == utf8.size())
            break;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (layout == LineLayout::Keep) {
            // A CR counts as a line end only when an LF follows it; a lone CR goes on to be
            // escaped as "\r".
            const bool lineEnd = c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n';
            if (c == '\t' || c == '\n' || lineEnd) {
                out.append(utf8.data() + i, lineEnd ? 2 : 1);
                i += lineEnd ? 2 : 1;
                continue;
            }
        }
        switch (c) {
        case '\\': out += "\\\\"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        case '\0': out += "\\0"; ++i; continue;
        default: break;
        }
        if (c < 0x80) { // the other C0 controls and DEL
            appendByteEscape(out, c);
            ++i;
            continue;
        }
        // A non-zero length proves that the whole sequence lies inside the view, so reading utf8[i
        // + 1] below stays in range.
        const std::size_t length = sequenceLength(utf8, i);
        if (length == 0) {
            appendByteEscape(out, c);
            ++i;
        } else if (const unsigned char next = static_cast<unsigned char>(utf8[i + 1]); c == 0xc2 && next < 0xa0) {
            out += "\\u00"; // U+0080..U+009F: the second byte is the code point
            out += kHex[next >> 4];
            out += kHex[next & 0xf];
            i += 2;
        } else {
            out.append(utf8.data() + i, length);
            i += length;
        }
    }
}

std::string PrintableText(const QString& text, LineLayout layout)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    // The output is never shorter than the input, so this reservation saves most reallocations.
    out.reserve(std::size_t(utf8.size()));
    AppendPrintable(out, std::string_view(utf8.constData(), std::size_t(utf8.size())), layout);
    return out;
}

} // namespace velmora
