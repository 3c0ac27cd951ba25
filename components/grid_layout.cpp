/*
 * Saves and restores a grid's layout as settings batches under a per-grid key: the column list is
 * packed into one string, and sorting and grouping go into values of their own. Loading reads them
 * back and drops malformed column entries, and a failed read gives the empty default layout.
 */
#include "components/grid_layout.h"

#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QStringList>

namespace velmora {

namespace {

// Channel name passed to every settings batch here, together with its failure message.
const QString kChannel = QStringLiteral("DataGrid");

// "Field,width,shown" per column, the columns separated by ';'.
QString columnsText(const QList<GridColumnLayout>& columns)
{
    QStringList parts;
    for (const GridColumnLayout& column : columns)
        parts << QStringLiteral("%1,%2,%3").arg(column.fieldName).arg(column.width).arg(column.visible ? 1 : 0);
    return parts.join(QLatin1Char(';'));
}

// Entries without exactly three parts, with a blank field name or a non-numeric width are skipped;
// "Due,120,0" gives a hidden 120-wide column, and any third part other than "0" means shown.
QList<GridColumnLayout> columnsFrom(const QString& text)
{
    QList<GridColumnLayout> columns;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList items = part.split(QLatin1Char(','));
        bool widthRead = false;
        const int width = items.value(1).toInt(&widthRead);
        if (items.size() != 3 || items[0].trimmed().isEmpty() || !widthRead)
            continue;
        columns.append({items[0].trimmed(), width, items[2].trimmed() != QLatin1String("0")});
    }
    return columns;
}

} // namespace

QString gridLayoutKeyPath(const QString& gridName)
{
    return QString::fromLatin1(kProductRootKey) + QStringLiteral("\\Grid Layouts\\") + gridName;
}

bool saveGridLayout(const QString& gridName, const GridLayout& layout)
{
    return writeSettingsBatch(kChannel, gridLayoutKeyPath(gridName),
                              QStringLiteral("Failed to write the layout of grid %1.").arg(gridName),
                              [&](RegistryKey& key) {
                                  key.writeString(QStringLiteral("Columns"), columnsText(layout.columns));
                                  key.writeString(QStringLiteral("SortColumn"), layout.sortField);
                                  key.writeInteger(QStringLiteral("SortOrder"), int(layout.sortOrder));
                                  key.writeString(QStringLiteral("GroupColumn"), layout.groupField);
                              });
}

GridLayout loadGridLayout(const QString& gridName)
{
    GridLayout layout;
    const bool read = readSettingsBatch(
        kChannel, gridLayoutKeyPath(gridName), QStringLiteral("Failed to read the layout of grid %1.").arg(gridName),
        [&](RegistryKey& key) {
            layout.columns = columnsFrom(key.readString(QStringLiteral("Columns")));
            layout.sortField = key.readString(QStringLiteral("SortColumn"));
            // Anything but the stored descending value, a missing one included, reads as
            // ascending.
            layout.sortOrder = key.readInteger(QStringLiteral("SortOrder")) == int(Qt::DescendingOrder)
                                   ? Qt::DescendingOrder
                                   : Qt::AscendingOrder;
            layout.groupField = key.readString(QStringLiteral("GroupColumn"));
        });
    // When the read fails, whatever the callback filled in is thrown away.
    return read ? layout : GridLayout{};
}

} // namespace velmora
