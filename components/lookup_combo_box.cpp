#include "components/lookup_combo_box.h"

#include "datastore/dataset.h"

#include <QCollator>

#include <algorithm>
#include <vector>

namespace velmora {

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(16);
}

void LookupComboBox::setLookup(DataSet* list, const QString& keyField, const QString& listField)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    if (m_list)
        connect(m_list, &DataSet::dataChanged, this, &LookupComboBox::refill);
    refill();
}

void LookupComboBox::refill()
{
    struct Entry {
        QString text;
        QVariant key;
    };
    std::vector<Entry> entries;
    if (m_list && m_list->isActive()) {
        const Field* key = m_list->findField(m_keyField);
        const Field* text = m_list->findField(m_listField);
        if (key && text) {
            const int count = m_list->recordCount();
            entries.reserve(size_t(count));
            for (int position = 0; position < count; ++position)
                entries.push_back({m_list->valueAt(position, text->index()).toString(),
                                   m_list->valueAt(position, key->index())});
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.text, b.text) < 0; });

    // The shown key survives the refill; the link sets it again anyway.
    const QVariant shown = currentData();
    const QSignalBlocker quiet(this);
    clear();
    for (const Entry& entry : entries)
        addItem(entry.text, entry.key);
    setCurrentIndex(shown.isValid() ? findData(shown) : -1);
}

} // namespace velmora
