#pragma once
// Free text (a subject, a trace from any program) written to a terminal or a
// line-based file: every control character escaped, so one record stays one
// line and a stored escape sequence cannot drive the terminal.

#include <QString>

#include <string>
#include <string_view>

namespace velmora {

// Whether the text's own line layout is kept: tabs, line feeds and CR LF
// pairs (a lone CR, which would let text overwrite what is already shown,
// is escaped all the same).
enum class LineLayout { Escape, Keep };

// Appends UTF-8 text with these escapes: \t \n \r \0 for their characters,
// \xHH for the other C0 controls, DEL and every byte that is not part of
// valid UTF-8, \u0080..\u009f for the C1 controls, and \\ for the backslash.
// Everything else is copied as it is.
void AppendPrintable(std::string& out, std::string_view utf8, LineLayout layout = LineLayout::Escape);
std::string PrintableText(const QString& text, LineLayout layout = LineLayout::Escape);

} // namespace velmora
