#include "components/color_box.h"

#include "foundation/color_ref.h"

#include <QColorDialog>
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

// The entry that opens the picker holds no colour.
const QVariant kCustomEntry;

QIcon swatch(int ref)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(ColorFromColorRef(ref));
    return QIcon(pixmap);
}
} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    for (const NamedColor& color : kNamedColors)
        addItem(swatch(color.ref), QLatin1String(color.name), color.ref);
    addItem(tr("Custom..."), kCustomEntry);
    setMaxVisibleItems(count());
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && itemData(index).isValid())
            m_lastIndex = index;
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (itemData(index).isValid()) {
            emit colorChosen(colorRef());
            return;
        }
        // The picker is the user's own choice; nothing else opens it.
        const QColor chosen = QColorDialog::getColor(ColorFromColorRef(colorRef()), this);
        if (!chosen.isValid()) {
            setCurrentIndex(m_lastIndex);
            return;
        }
        setColorRef(ColorRefOf(chosen));
        emit colorChosen(colorRef());
    });
}

int ColorBox::colorRef() const
{
    return itemData(m_lastIndex).toInt();
}

int ColorBox::indexOfColor(int value)
{
    int index = findData(value);
    if (index < 0) {
        const QString name = ColorFromColorRef(value).name(QColor::HexRgb).toUpper();
        index = count() - 1; // before "Custom..."
        insertItem(index, swatch(value), name, value);
    }
    return index;
}

void ColorBox::setColorRef(int value)
{
    m_lastIndex = indexOfColor(value);
    setCurrentIndex(m_lastIndex);
}

} // namespace velmora
