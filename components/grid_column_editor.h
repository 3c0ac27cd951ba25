#pragma once
// How a grid column shows and edits its stored value: a value list with
// images, a lookup into a reference dataset, a colour, a date, a link or a
// number. The cell shows the description (and image) of the value it
// stores; the grid's delegate builds the matching editor.

#include "components/value_list.h"

#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>

namespace velmora {

class DataSet;

// The image lists are built elsewhere; a column only asks for an image by
// its index.
using ImageSource = std::function<QIcon(int imageIndex)>;

enum class GridEditorKind {
    ImageCombo,       // a value list, its items with images
    Lookup,           // a key shown as a reference row's name
    Color,            // a colour from the standard ones, without names
    NamedColor,       // the same with names, and a custom colour of one's own
    LabelColor,       // the calendar's labels, stored as their colours
    Date,             // a date without time
    DateTimeReadOnly, // shown, never edited
    DayDateTime,      // shown as "short date (Weekday) time", never edited
    Url,
    Calculator,       // a number
};

// The small rounded tile a colour is shown as in cells and drop-downs.
QIcon ColorSwatch(const QColor& color);

class GridColumnEditor {
public:
    static std::shared_ptr<const GridColumnEditor> imageCombo(ValueList items, ImageSource images = {});
    // The drop-down lists the dataset's rows sorted by the list field when
    // lookup.sortedAscending, in the dataset's order otherwise.
    static std::shared_ptr<const GridColumnEditor> lookup(DataSet* dataSet, const LookupList& lookup);
    static std::shared_ptr<const GridColumnEditor> color(bool named);
    // Items: the labels' captions, their colours as values, their images.
    static std::shared_ptr<const GridColumnEditor> labelColor(ValueList labels, ImageSource images = {});
    static std::shared_ptr<const GridColumnEditor> plain(GridEditorKind kind); // Date, the date-times, Url, Calculator

    GridEditorKind kind() const { return m_kind; }
    bool readOnly() const
    {
        return m_kind == GridEditorKind::DateTimeReadOnly || m_kind == GridEditorKind::DayDateTime;
    }
    // What the cell shows for a stored value (a date for Date, a date and
    // time for DateTimeReadOnly, its text for DayDateTime, the description
    // for lists); null for none.
    QVariant displayValue(const QVariant& stored) const;
    QIcon icon(const QVariant& stored) const;
    // The drop-down's items as they are now (a lookup reads its dataset).
    ValueList items() const;
    QIcon itemIcon(const ValueListItem& item) const;

    // The standard colours the colour editors offer, with their names.
    static const ValueList& StandardColors();

private:
    explicit GridColumnEditor(GridEditorKind kind) : m_kind(kind) {}
    QString lookupText(const QVariant& key) const;

    GridEditorKind m_kind;
    ValueList m_items;
    ImageSource m_images;
    QPointer<DataSet> m_dataSet;
    LookupList m_lookup;
    struct LookupCache;
    std::shared_ptr<LookupCache> m_cache; // key text to name, dropped when the dataset changes
};

} // namespace velmora
