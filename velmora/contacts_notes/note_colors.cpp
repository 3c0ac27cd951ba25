#include "velmora/contacts_notes/note_colors.h"

#include "foundation/color_ref.h"

#include <QToolTip>

namespace velmora {

const QList<NoteColor>& NoteColors()
{
    static const QList<NoteColor> colors{
        {QStringLiteral("Blue"), 16711680},    {QStringLiteral("Green"), 32768},
        {QStringLiteral("Fuchsia"), 16711935}, {QStringLiteral("Yellow"), 65535},
        {QStringLiteral("White"), 16777215},   {QStringLiteral("Red"), 255},
        {QStringLiteral("Silver"), 12632256},  {QStringLiteral("Aqua"), 16776960},
    };
    return colors;
}

int NewNoteColorRef()
{
    return ColorRefOf(QToolTip::palette().color(QPalette::ToolTipBase));
}

QColor NotePaintColor(int colorRef)
{
    // Two parts white to one part colour: pure blue or red under black text
    // would be unreadable, and a light colour stays nearly what it is.
    const QColor stored = ColorFromColorRef(colorRef);
    auto tint = [](int channel) { return (channel + 2 * 255) / 3; };
    return QColor(tint(stored.red()), tint(stored.green()), tint(stored.blue()));
}

QColor NoteShade(const QColor& color, int units)
{
    return QColor(std::max(0, color.red() - units), std::max(0, color.green() - units),
                  std::max(0, color.blue() - units));
}

} // namespace velmora
