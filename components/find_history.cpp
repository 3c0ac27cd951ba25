/*
 * Uses a combo box's items as the find history, loading them from settings under the window key
 * and writing them back after every change. The box's items are the only copy of the list; store
 * rebuilds it from them.
 */
#include "components/find_history.h"

#include "foundation/comm_settings.h"

#include <QComboBox>

namespace velmora {

namespace {

constexpr int kFindHistoryLength = 20;

} // namespace

FindHistory::FindHistory(QComboBox* box, QString windowKey) : m_box(box), m_windowKey(std::move(windowKey))
{
    FillFindItems(m_windowKey, m_box);
    // Filling the box may select an item, so none is chosen at the start.
    m_box->setCurrentIndex(-1);
}

void FindHistory::remember(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // The match is exact and case-sensitive, so "abc" and "ABC" are kept as separate entries.
    const int known = m_box->findText(trimmed, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (known >= 0)
        m_box->removeItem(known);
    m_box->insertItem(0, trimmed);
    // The oldest entries at the end are dropped past 20.
    while (m_box->count() > kFindHistoryLength)
        m_box->removeItem(m_box->count() - 1);
    m_box->setCurrentIndex(0);
    store();
}

void FindHistory::clearAll()
{
    m_box->clear();
    store();
}

QStringList FindHistory::items() const
{
    QStringList items;
    for (int i = 0; i < m_box->count(); ++i)
        items << m_box->itemText(i);
    return items;
}

void FindHistory::store() const
{
    WriteFindItems(m_windowKey, items().join(QLatin1Char(' ')));
}

} // namespace velmora
