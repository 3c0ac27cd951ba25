#pragma once
// The in-place editors of a grid's cells, chosen by the column's editor:
// drop-downs for value lists, lookups and colours, a date box, a link box
// and a number box. A choice in a drop-down posts at once; the others post
// when they close.

#include <QStyledItemDelegate>

namespace velmora {

class GridColumnEditor;

class GridEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Rows with room around the text: a list read all day should not look
    // like a spreadsheet squeezed to its font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Moments read as date and hours:minutes, whatever the locale's seconds.
    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    // Check boxes keep their state under a read-only style sheet.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    static const GridColumnEditor* columnEditor(const QModelIndex& index);
};

} // namespace velmora
