#pragma once
// The reminder window's grid rows: the queued entries of TempNotification
// as "Resource", "Subject" and "Description", trimmed, read-only, with the
// window's alternating row colours; rows follow the queue's records. A
// missed entry is set in italics and says so in its hint.

#include "datastore/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace velmora {

class QueueGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueueGridModel(QObject* parent = nullptr);

    // Reads the rows again when the queue's records change; nullptr clears.
    void setQueue(DataSet* queue);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The queue record shown in a row, and the row of the current record.
    Bookmark bookmarkOf(int row) const;
    int rowOf(const Bookmark& bookmark) const;

    // The rows as text: cells separated by tabs, one line a row.
    QString rowsText(const QList<int>& rows) const;

private:
    struct Row {
        Bookmark bookmark;
        QStringList cells;
        bool missed = false; // fell due while no search ran
    };
    DataSet* m_queue = nullptr;
    QList<Row> m_rows;
};

} // namespace velmora
