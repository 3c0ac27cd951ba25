#pragma once
// A drop-down over the rows of a reference dataset (regions, locations,
// resources): it shows one field, sorted ascending, and holds the row's key
// as the item's data. It follows the dataset: rows added, renamed or deleted
// there show at once.

#include <QComboBox>
#include <QPointer>

#include <memory>

namespace velmora {

class DataSet;
class GridColumnEditor;

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setLookup(DataSet* list, const QString& keyField, const QString& listField);

private:
    void refill();

    QPointer<DataSet> m_list;
    std::shared_ptr<const GridColumnEditor> m_lookup;
};

} // namespace velmora
