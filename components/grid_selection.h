#pragma once
// The selected rows of a list window's grid, as the data module's
// operations on selected rows walk them; the data grid implements it.

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <climits>

namespace velmora {

// Given as the key column, asks for the rows' positions in the dataset
// instead of a key value.
inline constexpr int kRecordPositionColumn = INT_MAX;

class GridSelection {
public:
    virtual ~GridSelection() = default;

    virtual int selectedRowCount() const = 0;
    // The value in column of the index-th selected row (0-based).
    virtual QVariant selectedRowValue(int index, int column) const = 0;
    // The dataset record index (0-based) of the index-th selected row.
    virtual int selectedRecordIndex(int index) const = 0;
    virtual void clearSelection() = 0;
    // Suspends and resumes the grid's repainting; nested calls count.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
};

// A selection held as a plain list of rows: for callers without a grid
// widget, and for tests.
class ListGridSelection final : public GridSelection {
public:
    struct Row {
        int recordIndex = 0;
        QVariantList values; // by column
    };

    void addRow(int recordIndex, const QVariantList& values = {}) { m_rows.append({recordIndex, values}); }
    const QList<Row>& rows() const { return m_rows; }
    int updateDepth() const { return m_updateDepth; }
    int clearCount() const { return m_clearCount; }

    int selectedRowCount() const override { return int(m_rows.size()); }
    QVariant selectedRowValue(int index, int column) const override
    {
        const QVariantList& values = m_rows.at(index).values;
        return column >= 0 && column < values.size() ? values.at(column) : QVariant();
    }
    int selectedRecordIndex(int index) const override { return m_rows.at(index).recordIndex; }
    void clearSelection() override
    {
        m_rows.clear();
        ++m_clearCount;
    }
    void beginUpdate() override { ++m_updateDepth; }
    void endUpdate() override { --m_updateDepth; }

private:
    QList<Row> m_rows;
    int m_updateDepth = 0;
    int m_clearCount = 0;
};

} // namespace velmora
