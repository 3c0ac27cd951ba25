/*
 * Presents the alert queue dataset as a three-column, read-only table. setQueue ties the dataset's
 * change signal to reload. reload copies every record into an in-memory row list with its
 * bookmark, cell texts and missed flag, so data() never touches the dataset. Bookmarks link rows
 * back to records for the window's selection, and rowsText formats chosen rows for copying.
 */
#include "alert/queue_grid_model.h"

#include "alert/queue_entry.h"
#include "datastore/field.h"

#include <QColor>
#include <QFont>

namespace velmora {

namespace {

struct Column {
    const char* caption;
    const char* field;
};
// Each column pairs a header caption with the dataset field read for it; a field the dataset lacks
// shows as an empty cell.
constexpr Column kColumns[] = {{"Resource", "UserName"}, {"Subject", "Subject"}, {"Description", "Description"}};
constexpr int kColumnCount = int(std::size(kColumns));

} // namespace

QueueGridModel::QueueGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueueGridModel::setQueue(DataSet* queue)
{
    // The old dataset's signals are cut first, so a replaced queue no longer triggers reloads.
    if (m_queue)
        disconnect(m_queue, nullptr, this, nullptr);
    m_queue = queue;
    if (m_queue)
        connect(m_queue, &DataSet::dataChanged, this, &QueueGridModel::reload);
    reload();
}

void QueueGridModel::reload()
{
    beginResetModel();
    m_rows.clear();
    if (m_queue && m_queue->isActive() && !m_queue->isEmpty()) {
        // Walking the records moves the dataset's cursor, so the current record is saved here and
        // put back after the walk.
        const Bookmark kept = m_queue->bookmark();
        m_queue->disableControls();
        for (m_queue->first(); !m_queue->eof(); m_queue->next()) {
            Row row;
            row.bookmark = m_queue->bookmark();
            for (const Column& column : kColumns) {
                const Field* field = m_queue->findField(QLatin1String(column.field));
                row.cells << (field ? field->asString().trimmed() : QString());
            }
            if (const Field* mark = m_queue->findField(QStringLiteral("V2")))
                row.missed = mark->asString().trimmed() == kMissedMark;
            m_rows << row;
        }
        // If the kept record no longer exists, the cursor stays past the last record, where the
        // walk left it.
        if (m_queue->bookmarkValid(kept))
            m_queue->gotoBookmark(kept);
        m_queue->enableControls();
    }
    endResetModel();
}

int QueueGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueueGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant QueueGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    // Every row holds one cell per column, so any valid column index is in range.
    const QString& text = row.cells.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        return row.missed ? QStringLiteral("Missed: ") + text : text;
    case Qt::FontRole:
        if (row.missed) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        // Sky blue on even rows, cream on odd ones, as the window always had.
        return index.row() % 2 == 0 ? QColor(166, 202, 240) : QColor(255, 251, 240);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant QueueGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return QLatin1String(kColumns[section].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Bookmark QueueGridModel::bookmarkOf(int row) const
{
    // A row outside the list gives a default Bookmark.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).bookmark : Bookmark{};
}

int QueueGridModel::rowOf(const Bookmark& bookmark) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).bookmark == bookmark)
            return row;
    }
    // Returns -1 when no row holds that record, for example after the record has left the queue.
    return -1;
}

QString QueueGridModel::rowsText(const QList<int>& rows) const
{
    QStringList lines;
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size())
            lines << m_rows.at(row).cells.join(QLatin1Char('\t'));
    }
    // Example: rows 0 and 2 holding ("a","b","c") and ("d","e","") give "a\tb\tc\r\nd\te\t\r\n".
    // Rows out of range are skipped, and if none is left the result is an empty string.
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace velmora
