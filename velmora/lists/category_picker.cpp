/*
 * Keeps a category checklist in step with a comma-separated text. Entries are held in
 * CategoryNameLess order, and names the master list lacks carry the not-in-master mark. start
 * fills the entries from the master names and ticks those named in the item's text. setTicked
 * rebuilds the text from the ticks, applyMasterList merges a new master list while keeping ticks,
 * and accept normalizes the text into the result. CategoryNamesOf turns the categories data set's
 * name list into trimmed, non-empty names.
 */
#include "velmora/lists/category_picker.h"

#include "datastore/record_lookup.h"
#include "foundation/debug_agent.h"
#include "velmora/lists/category_text.h"

#include <algorithm>

namespace velmora {

QStringList CategoryNamesOf(DataSet* categories)
{
    // The list has one name per CRLF line; blank lines end up as empty strings, which are removed
    // below.
    QStringList names = GetNameList(categories).split(QStringLiteral("\r\n"));
    for (QString& name : names)
        name = name.trimmed();
    names.removeAll(QString());
    return names;
}

void CategoryPicker::start(const QString& itemText, const QStringList& masterNames)
{
    m_entries.clear();
    // Blank text stays empty rather than being normalized.
    m_text = itemText.trimmed().isEmpty() ? QString() : NormalizeCategoryText(itemText);
    for (const QString& name : masterNames)
        insertEntry(name);
    addToList();
}

bool CategoryPicker::canAddToList() const
{
    return !m_text.trimmed().isEmpty();
}

void CategoryPicker::addToList()
{
    // Each name is matched plain first, then in its marked form; an unknown non-empty name is
    // added marked, so a category the master list lacks still shows up ticked.
    for (const QString& name : SplitCategoryText(m_text.trimmed())) {
        int index = findName(name, false);
        if (index < 0)
            index = findName(name, true);
        if (index < 0 && !name.isEmpty())
            index = insertEntry(WithNotInMasterMark(name));
        if (index >= 0)
            m_entries[index].ticked = true;
    }
}

int CategoryPicker::indexOf(const QString& entryText) const
{
    // Exact text comparison, unlike findName's SameCategoryName.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).text == entryText)
            return i;
    }
    return -1;
}

void CategoryPicker::setTicked(int index, bool ticked)
{
    // An out-of-range index is ignored and leaves the text unchanged.
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index].ticked = ticked;
    // The text is rebuilt from every ticked entry in list order with marks stripped, e.g. ticked
    // "Home" and a marked "Work" give "Home, Work".
    QStringList names;
    for (const CategoryEntry& entry : std::as_const(m_entries)) {
        if (entry.ticked)
            names.append(RemoveNotInMasterMark(entry.text).trimmed());
    }
    m_text = names.join(QStringLiteral(", "));
}

void CategoryPicker::applyMasterList(const QStringList& masterNames)
{
    // Sorting first makes each insertEntry land in order.
    QStringList sorted = masterNames;
    std::stable_sort(sorted.begin(), sorted.end(), CategoryNameLess);
    for (const QString& name : std::as_const(sorted)) {
        const int marked = findName(name, true);
        // A marked entry that is now in the master list loses its mark but keeps its tick.
        if (marked >= 0) {
            m_entries[marked].text = name; // keeps its tick
        } else if (findName(name, false) < 0) {
            insertEntry(name);
        }
    }
    for (CategoryEntry& entry : m_entries) {
        // The mark is stripped before being re-added, so an already marked name is not marked
        // twice.
        const QString name = RemoveNotInMasterMark(entry.text);
        const bool inMaster = std::any_of(sorted.cbegin(), sorted.cend(),
                                          [&](const QString& master) { return SameCategoryName(master, name); });
        if (!inMaster)
            entry.text = WithNotInMasterMark(name);
    }
    // A changed mark can move a name past its neighbours ("Abc !" sorts
    // between "Abc" and "Abc (not in ...").
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const CategoryEntry& a, const CategoryEntry& b) {
        return CategoryNameLess(a.text, b.text);
    });
}

void CategoryPicker::accept()
{
    // Only m_result is normalized; m_text stays as typed and is traced beside it.
    m_result = NormalizeCategoryText(m_text);
    SendDebugMessage(QStringLiteral("FrmCategories"), kTraceLevel,
                     QStringLiteral("ActionOkExecute: ") + m_result + QStringLiteral(" (typed: ") + m_text
                         + QLatin1Char(')'));
    m_cancelled = false;
}

int CategoryPicker::findName(const QString& name, bool marked) const
{
    // Marked lookups compare against the name with the mark added.
    const QString wanted = marked ? WithNotInMasterMark(name) : name;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (SameCategoryName(m_entries.at(i).text, wanted))
            return i;
    }
    return -1;
}

int CategoryPicker::insertEntry(const QString& text)
{
    // upper_bound places the new entry after any equal ones, keeping the list sorted; the returned
    // index lets callers tick it.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text,
                                     [](const QString& value, const CategoryEntry& entry) {
                                         return CategoryNameLess(value, entry.text);
                                     });
    const int index = int(at - m_entries.begin());
    m_entries.insert(index, CategoryEntry{text, false});
    return index;
}

} // namespace velmora
