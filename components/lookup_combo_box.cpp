#include "components/lookup_combo_box.h"

#include "components/grid_column_editor.h"
#include "datastore/dataset.h"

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
    // The same rows, in the same order, as a grid column's drop-down.
    LookupList lookup;
    lookup.keyField = keyField;
    lookup.listField = listField;
    lookup.sortedAscending = true;
    m_lookup = GridColumnEditor::lookup(list, lookup);
    if (m_list)
        connect(m_list, &DataSet::dataChanged, this, &LookupComboBox::refill);
    refill();
}

void LookupComboBox::refill()
{
    const ValueList entries = m_lookup ? m_lookup->items() : ValueList();

    // The shown key survives the refill; the link sets it again anyway.
    const QVariant shown = currentData();
    const QSignalBlocker quiet(this);
    clear();
    for (const ValueListItem& entry : entries)
        addItem(entry.description, entry.value);
    setCurrentIndex(shown.isValid() ? findData(shown) : -1);
}

} // namespace velmora
