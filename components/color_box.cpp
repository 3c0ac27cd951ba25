/*
 * Fills a combo box with one swatch entry per standard colour, each holding its colour reference
 * as item data, then a last entry holding no data that opens a colour dialog when activated.
 * m_lastIndex follows the last colour entry chosen, so colorRef reads it and a cancelled dialog
 * returns to it.
 */
#include "components/color_box.h"

#include "components/grid_column_editor.h"
#include "foundation/color_ref.h"

#include <QColorDialog>

namespace velmora {

namespace {
// The entry that opens the picker holds no colour.
const QVariant kCustomEntry;

QIcon swatch(int ref)
{
    return ColorSwatch(ColorFromColorRef(ref));
}
} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    for (const ValueListItem& color : GridColumnEditor::StandardColors())
        addItem(swatch(color.value.toInt()), color.description, color.value.toInt());
    addItem(tr("Custom..."), kCustomEntry);
    setMaxVisibleItems(count());
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entries without data are skipped, so picking the custom entry leaves m_lastIndex on the
        // previous colour.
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
        // An unlisted colour goes just before the custom entry, which so stays last; findData then
        // finds it on later calls.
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
