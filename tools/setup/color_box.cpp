/*
 * Fills a combo box with sixteen named colours, each carrying its 0x00BBGGRR value as item data.
 * The current colour is read and selected by that value.
 */
#include "tools/setup/color_box.h"

#include <QPixmap>

namespace velmora {

namespace {
struct NamedColor {
    const char* name;
    int ref;
};
constexpr NamedColor kNamedColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
};

QIcon swatch(int ref)
{
    QPixmap pixmap(14, 14);
    // The low byte is red: Maroon 0x000080 gives QColor(128, 0, 0).
    pixmap.fill(QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
    return QIcon(pixmap);
}
} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    for (const NamedColor& color : kNamedColors)
        addItem(swatch(color.ref), QLatin1String(color.name), color.ref);
}

int ColorBox::colorRef() const
{
    return currentData().toInt();
}

void ColorBox::setColorRef(int value)
{
    int index = findData(value);
    // An unknown value is appended once, labelled "$" plus eight upper-case hex digits; for
    // example, 0x123456 shows as "$00123456". A later call with the same value finds that item
    // instead of adding another.
    if (index < 0) {
        addItem(swatch(value), QLatin1Char('$') + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0')), value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace velmora
