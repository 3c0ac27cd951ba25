/*
 * Each factory builds one immutable description of a column kind, and the grid's model and
 * delegate ask it for the text, icon and drop-down items of a stored value. The value-list kinds
 * search their own item list. NamedColor text comes from the sixteen standard colours, and a
 * lookup reads the key and list fields of a reference dataset. The lookup keeps a key-to-name map
 * that is rebuilt on first use after the dataset signals a change, so repeated cell painting does
 * not scan the dataset each time.
 */
#include "components/grid_column_editor.h"

#include "datastore/dataset.h"
#include "foundation/color_ref.h"
#include "foundation/date_texts.h"
#include "foundation/date_time.h"

#include <QCollator>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace velmora {

// Starts stale so the first lookupText builds it; the editor holds it strongly and the dataset
// connections only weakly.
struct GridColumnEditor::LookupCache {
    bool stale = true;
    QHash<QString, QString> names;
};

namespace {

} // namespace

// A 14 by 14 transparent tile with a grey-edged rounded square; the 0.5 offset and 13-pixel size
// keep the one-pixel outline inside the tile.
QIcon ColorSwatch(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x8a, 0x8a, 0x8a));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2, 2);
    return QIcon(pixmap);
}

// Built with new because the constructor is private, which make_shared cannot reach.
std::shared_ptr<const GridColumnEditor> GridColumnEditor::imageCombo(ValueList items, ImageSource images)
{
    std::shared_ptr<GridColumnEditor> editor(new GridColumnEditor(GridEditorKind::ImageCombo));
    editor->m_items = std::move(items);
    editor->m_images = std::move(images);
    return editor;
}

std::shared_ptr<const GridColumnEditor> GridColumnEditor::lookup(DataSet* dataSet, const LookupList& lookup)
{
    std::shared_ptr<GridColumnEditor> editor(new GridColumnEditor(GridEditorKind::Lookup));
    editor->m_dataSet = dataSet;
    editor->m_lookup = lookup;
    // Created even without a dataset; lookupText only reaches it when a dataset is set and active.
    editor->m_cache = std::make_shared<LookupCache>();
    if (dataSet) {
        // Only a weak pointer is captured: the connections live as long as the dataset, which can
        // outlast the editor, so a signal after the editor is gone changes nothing.
        const std::weak_ptr<LookupCache> cache = editor->m_cache;
        const auto drop = [cache] {
            if (auto kept = cache.lock())
                kept->stale = true;
        };
        // Either signal only marks the map stale; the next lookupText rebuilds it, not the signal.
        QObject::connect(dataSet, &DataSet::dataChanged, dataSet, drop);
        QObject::connect(dataSet, &DataSet::recordPosted, dataSet, drop);
    }
    return editor;
}

std::shared_ptr<const GridColumnEditor> GridColumnEditor::color(bool named)
{
    return std::shared_ptr<const GridColumnEditor>(
        new GridColumnEditor(named ? GridEditorKind::NamedColor : GridEditorKind::Color));
}

std::shared_ptr<const GridColumnEditor> GridColumnEditor::labelColor(ValueList labels, ImageSource images)
{
    std::shared_ptr<GridColumnEditor> editor(new GridColumnEditor(GridEditorKind::LabelColor));
    editor->m_items = std::move(labels);
    editor->m_images = std::move(images);
    return editor;
}

std::shared_ptr<const GridColumnEditor> GridColumnEditor::plain(GridEditorKind kind)
{
    return std::shared_ptr<const GridColumnEditor>(new GridColumnEditor(kind));
}

// Built once on first call and returned by reference; each value is the colour as a ColorRef, the
// same form icon() decodes with ColorFromColorRef.
const ValueList& GridColumnEditor::StandardColors()
{
    static const ValueList colors = [] {
        const std::pair<const char*, QColor> named[] = {
            {"Black", QColor(0, 0, 0)},        {"Maroon", QColor(128, 0, 0)},   {"Green", QColor(0, 128, 0)},
            {"Olive", QColor(128, 128, 0)},    {"Navy", QColor(0, 0, 128)},     {"Purple", QColor(128, 0, 128)},
            {"Teal", QColor(0, 128, 128)},     {"Gray", QColor(128, 128, 128)}, {"Silver", QColor(192, 192, 192)},
            {"Red", QColor(255, 0, 0)},        {"Lime", QColor(0, 255, 0)},     {"Yellow", QColor(255, 255, 0)},
            {"Blue", QColor(0, 0, 255)},       {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
            {"White", QColor(255, 255, 255)},
        };
        ValueList list;
        for (const auto& [name, color] : named)
            list.append({QString::fromLatin1(name), ColorRefOf(color)});
        return list;
    }();
    return colors;
}

QString GridColumnEditor::lookupText(const QVariant& key) const
{
    if (!m_dataSet || !m_dataSet->isActive() || key.isNull())
        return {};
    // Rebuilds the whole map: each row's key field text maps to its list field text, and with
    // duplicate keys the later row wins because QHash::insert replaces. Missing fields leave the
    // map empty but still mark it fresh, so every key reads as empty until the dataset changes.
    if (m_cache->stale) {
        m_cache->names.clear();
        const Field* keyField = m_dataSet->findField(m_lookup.keyField);
        const Field* listField = m_dataSet->findField(m_lookup.listField);
        if (keyField && listField) {
            const int count = m_dataSet->recordCount();
            m_cache->names.reserve(count);
            for (int position = 0; position < count; ++position)
                m_cache->names.insert(m_dataSet->valueAt(position, keyField->index()).toString(),
                                      m_dataSet->valueAt(position, listField->index()).toString());
        }
        m_cache->stale = false;
    }
    // Keys compare as text, so a stored integer 7 finds a row whose key field reads "7"; an
    // unknown key gives an empty string.
    return m_cache->names.value(key.toString());
}

QVariant GridColumnEditor::displayValue(const QVariant& stored) const
{
    // A null stored value shows nothing for every kind.
    if (stored.isNull())
        return {};
    switch (m_kind) {
    case GridEditorKind::ImageCombo:
    case GridEditorKind::LabelColor: {
        const ValueListItem* item = FindValueListItem(m_items, stored);
        return item ? QVariant(item->description) : QVariant();
    }
    case GridEditorKind::Lookup: return lookupText(stored);
    // A plain Color cell has no text; its swatch comes from icon().
    case GridEditorKind::Color: return {};
    case GridEditorKind::NamedColor: {
        // Matches the stored int against the standard colours; any other colour reads as "Custom".
        const ValueListItem* item = FindValueListItem(StandardColors(), stored.toInt());
        return item ? item->description : QStringLiteral("Custom");
    }
    // Stored values are day counts as doubles; Date keeps only the day, DateTimeReadOnly the whole
    // moment, which the delegate's displayText then formats.
    case GridEditorKind::Date: return DateTime::fromDays(stored.toDouble()).toQDateTime().date();
    case GridEditorKind::DateTimeReadOnly: return DateTime::fromDays(stored.toDouble()).toQDateTime();
    // Midnight reads as a bare day, not as "0:00".
    case GridEditorKind::DayDateTime: return DateTimeDisplayText(DateTime::fromDays(stored.toDouble()));
    case GridEditorKind::Url:
    case GridEditorKind::Calculator: return stored;
    }
    return stored;
}

QIcon GridColumnEditor::itemIcon(const ValueListItem& item) const
{
    // Colour kinds, and label colours without an image source, draw the item's value as a swatch;
    // otherwise the image source supplies the item's image, and an item marked kNoImage gets none.
    if (m_kind == GridEditorKind::Color || m_kind == GridEditorKind::NamedColor
        || (m_kind == GridEditorKind::LabelColor && !m_images))
        return ColorSwatch(ColorFromColorRef(item.value.toLongLong()));
    if (m_images && item.imageIndex != kNoImage)
        return m_images(item.imageIndex);
    return {};
}

QIcon GridColumnEditor::icon(const QVariant& stored) const
{
    if (stored.isNull())
        return {};
    switch (m_kind) {
    case GridEditorKind::Color:
    case GridEditorKind::NamedColor: return ColorSwatch(ColorFromColorRef(stored.toLongLong()));
    case GridEditorKind::ImageCombo:
    case GridEditorKind::LabelColor: {
        const ValueListItem* item = FindValueListItem(m_items, stored);
        if (item)
            return itemIcon(*item);
        // A LabelColor value missing from the labels still shows its own colour; an unknown
        // ImageCombo value shows nothing.
        return m_kind == GridEditorKind::LabelColor ? ColorSwatch(ColorFromColorRef(stored.toLongLong())) : QIcon();
    }
    default: return {};
    }
}

ValueList GridColumnEditor::items() const
{
    switch (m_kind) {
    case GridEditorKind::ImageCombo:
    case GridEditorKind::LabelColor: return m_items;
    case GridEditorKind::Color:
    case GridEditorKind::NamedColor: return StandardColors();
    // Lookup falls out of the switch and reads the dataset afresh on every call, unlike
    // displayValue, which goes through the cache.
    case GridEditorKind::Lookup: break;
    default: return {};
    }
    ValueList list;
    if (!m_dataSet || !m_dataSet->isActive())
        return list;
    const Field* keyField = m_dataSet->findField(m_lookup.keyField);
    const Field* listField = m_dataSet->findField(m_lookup.listField);
    if (!keyField || !listField)
        return list;
    const int count = m_dataSet->recordCount();
    list.reserve(count);
    // Description is the list field text and value the raw key, so the delegate's combo stores the
    // key.
    for (int position = 0; position < count; ++position)
        list.append({m_dataSet->valueAt(position, listField->index()).toString(),
                     m_dataSet->valueAt(position, keyField->index())});
    // stable_sort with a case-insensitive collator: names equal but for case keep the dataset's
    // order.
    if (m_lookup.sortedAscending) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(list.begin(), list.end(), [&](const ValueListItem& a, const ValueListItem& b) {
            return collator.compare(a.description, b.description) < 0;
        });
    }
    return list;
}

} // namespace velmora
