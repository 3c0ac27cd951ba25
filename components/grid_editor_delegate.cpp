/*
 * Picks an in-place editor from the column's GridColumnEditor and moves values between it and the
 * model: a combo box for list and colour kinds, a date edit, a line edit for links and a spin box
 * for numbers. Cells without an editor, or outside a DataSetGridModel, fall back to
 * QStyledItemDelegate. setEditorData and setModelData recognise the editor by its widget class,
 * matching the widgets createEditor makes. Painting adds a link look for Url cells, taller rows
 * and a short date-time text.
 */
#include "components/grid_editor_delegate.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/date_time.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

bool isDropDown(GridEditorKind kind)
{
    switch (kind) {
    case GridEditorKind::ImageCombo:
    case GridEditorKind::Lookup:
    case GridEditorKind::Color:
    case GridEditorKind::NamedColor:
    case GridEditorKind::LabelColor: return true;
    default: return false;
    }
}

} // namespace

// Null unless the index comes from a DataSetGridModel and its column lies within the model's
// column list and has an editor.
const GridColumnEditor* GridEditorDelegate::columnEditor(const QModelIndex& index)
{
    const auto* model = qobject_cast<const DataSetGridModel*>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columns().size())
        return nullptr;
    return model->columns()[index.column()].editor.get();
}

QWidget* GridEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const GridColumnEditor* editor = columnEditor(index);
    if (!editor)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridEditorKind kind = editor->kind();
    if (isDropDown(kind)) {
        auto* combo = new QComboBox(parent);
        combo->setFrame(false);
        // Only plain Color hides the names in the list; they move to a tooltip so each swatch can
        // still be told apart.
        const bool named = kind != GridEditorKind::Color;
        for (const ValueListItem& item : editor->items()) {
            combo->addItem(editor->itemIcon(item), named ? item.description : QString(), item.value);
            if (!named)
                combo->setItemData(combo->count() - 1, item.description, Qt::ToolTipRole);
        }
        combo->setMaxVisibleItems(16);
        // activated fires on a user choice but not on setCurrentIndex, so loading the editor posts
        // nothing; the signals are non-const, hence the const_cast.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<GridEditorDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    switch (kind) {
    case GridEditorKind::Date: {
        auto* date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        date->setFrame(false);
        return date;
    }
    case GridEditorKind::DateTimeReadOnly:
    // Read-only kinds return no widget, so the view opens no editor for them.
    case GridEditorKind::DayDateTime: return nullptr;
    case GridEditorKind::Url: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        return line;
    }
    case GridEditorKind::Calculator: {
        auto* number = new QDoubleSpinBox(parent);
        number->setFrame(false);
        // Plus or minus a trillion with two decimals; a stored value beyond that is clamped by the
        // spin box when loaded.
        number->setRange(-1e12, 1e12);
        number->setDecimals(2);
        number->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return number;
    }
    default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void GridEditorDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const
{
    const GridColumnEditor* editor = columnEditor(index);
    if (!editor)
        return QStyledItemDelegate::setEditorData(widget, index);
    const QVariant stored = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        int found = -1;
        // A null stored value or no matching item leaves the index at -1, so nothing is selected
        // and setModelData keeps the stored value.
        for (int item = 0; item < combo->count() && found < 0 && !stored.isNull(); ++item)
            if (combo->itemData(item) == stored)
                found = item;
        combo->setCurrentIndex(found);
    } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        // An empty date cell opens on today rather than on the date edit's minimum.
        date->setDate(stored.isNull() ? today().toQDateTime().date()
                                      : DateTime::fromDays(stored.toDouble()).toQDateTime().date());
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(widget)) {
        number->setValue(stored.toDouble());
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(stored.toString());
    } else {
        QStyledItemDelegate::setEditorData(widget, index);
    }
}

void GridEditorDelegate::setModelData(QWidget* widget, QAbstractItemModel* model, const QModelIndex& index) const
{
    const GridColumnEditor* editor = columnEditor(index);
    if (!editor)
        return QStyledItemDelegate::setModelData(widget, model, index);
    QVariant value;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->currentIndex() < 0)
            return; // nothing chosen: the value stays
        value = combo->currentData();
    } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        // Stored back as the day count at the start of the chosen day, so the time part is zero.
        value = DateTime::fromQDateTime(date->date().startOfDay()).toDays();
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(widget)) {
        value = number->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString text = line->text().trimmed();
        // An empty or all-blank link stores null, not an empty string.
        value = text.isEmpty() ? QVariant() : QVariant(text);
    } else {
        return QStyledItemDelegate::setModelData(widget, model, index);
    }
    // Writes only when the value differs, so closing an editor without a change makes no setData
    // call.
    if (index.data(Qt::EditRole) != value)
        model->setData(index, value);
}

bool GridEditorDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Looks for the grid as the delegate's parent; under a read-only style sheet the event is
    // refused before the base class can toggle a check box.
    const auto* grid = qobject_cast<const DataGrid*>(parent());
    if (grid && grid->gridStyleSheet().readOnly)
        return false;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void GridEditorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumnEditor* editor = columnEditor(index);
    // Only non-empty Url cells take the link look: underlined, in the palette's Link colour.
    if (editor && editor->kind() == GridEditorKind::Url && !option->text.isEmpty()) {
        option->font.setUnderline(true);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
    }
}

QSize GridEditorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least the font height plus 8: a 15-pixel font gives rows of 23 even when the base hint is
    // smaller.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
    return size;
}

QString GridEditorDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // QDateTime values, as DateTimeReadOnly cells give, go through ShortDateTimeText; all others
    // take the base class's locale text.
    if (value.typeId() == QMetaType::QDateTime)
        return ShortDateTimeText(value.toDateTime());
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace velmora
