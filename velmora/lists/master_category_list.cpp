/*
 * Holds the category names of the master list, kept sorted with CategoryNameLess, and a selection
 * stored as positions into that list. insertName is where names enter (the constructor, add and
 * reset all use it) and it shifts selected positions so they keep pointing at the same names.
 * updateActions derives the Add and Delete flags from the box text and the selection. accept
 * writes the list to the categories dataset: names the table lacks are inserted and posted, then
 * rows whose names the list no longer holds are deleted.
 */
#include "velmora/lists/master_category_list.h"

#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/default_categories.h"
#include "foundation/debug_agent.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "velmora/lists/category_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmCategoriesEntry");

bool askReset()
{
    platform::MessageBoxRequest request;
    request.caption = QStringLiteral("Warning");
    request.text = QStringLiteral(
        "The Master Category List will be reset to contain only the categories provided with Velmora. \r\n"
        "Items assigned to categories that are deleted will keep their assignments.");
    request.icon = platform::DialogIcon::Warning;
    request.buttons = platform::DialogButtons::YesNo;
    request.topmost = true;
    return platform::showMessageBox(request) == platform::DialogButton::Yes;
}

} // namespace

MasterCategoryList::MasterCategoryList(const QStringList& names)
{
    for (const QString& name : names)
        insertName(name);
}

QList<int> MasterCategoryList::selection() const
{
    // A QSet has no order, so the positions are sorted; deleteSelected relies on them being
    // ascending.
    QList<int> indexes = m_selected.values();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void MasterCategoryList::setSelected(int index, bool selected)
{
    // Positions outside names() are ignored.
    if (index < 0 || index >= m_names.size())
        return;
    if (selected)
        m_selected.insert(index);
    else
        m_selected.remove(index);
}

void MasterCategoryList::updateActions()
{
    // With an empty box and nothing selected neither branch runs, so both flags keep their
    // previous values.
    if (!m_newText.isEmpty() && m_selected.isEmpty()) {
        m_addEnabled = true;
        m_deleteEnabled = false;
    } else if (!m_selected.isEmpty()) {
        m_addEnabled = false;
        m_deleteEnabled = true;
    }
}

void MasterCategoryList::add()
{
    // Example: "Gym;;Gym, Home" splits into "Gym", "", "Gym", " Home"; the empty piece is skipped
    // and the second "Gym" is dropped because insertName already added the first within this loop.
    for (const QString& piece : m_newText.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty() && !holds(name))
            insertName(name);
    }
    m_newText.clear();
}

void MasterCategoryList::deleteSelected()
{
    const QList<int> indexes = selection();
    // Removing from the highest position down keeps lower positions valid: a selection {1, 3}
    // removes 3 first, then 1.
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        m_names.removeAt(*it);
    m_selected.clear();
    // The first remaining name, position 0, becomes the selection.
    if (!m_names.isEmpty())
        m_selected.insert(0);
}

bool MasterCategoryList::reset()
{
    if (!askReset())
        return false;
    m_names.clear();
    // The selection is cleared before reinsertion, since insertName would otherwise shift stale
    // positions.
    m_selected.clear();
    for (const QString& name : defaultCategoryNames())
        insertName(name);
    return true;
}

void MasterCategoryList::accept(DataSet* categories)
{
    try {
        for (const QString& entry : std::as_const(m_names)) {
            const QString name = entry.trimmed();
            // Existing rows are found without case and left as they are; blank names are never
            // written.
            if (name.isEmpty() || categories->locate(QStringLiteral("Name"), name, LocateCaseInsensitive))
                continue;
            categories->insert();
            categories->fieldByName(QStringLiteral("Name")).setValue(name);
            // A failed post throws; the catch below logs it and the rest of the walk is skipped.
            if (!PostEdition(categories))
                throw Exception(QStringLiteral("The category \"") + name + QStringLiteral("\" was not added."));
            categories->checkBrowseMode();
        }
        categories->first();
        // deleteRecord makes the next row current, so next() is called only for kept rows; calling
        // it after a delete would skip a row.
        while (!categories->eof()) {
            if (holds(categories->fieldByName(QStringLiteral("Name")).asString().trimmed()))
                categories->next();
            else
                categories->deleteRecord(); // the next row becomes current
        }
    } catch (const std::exception& error) {
        // Only std::exception is caught; any other exception leaves accept before m_confirmed is
        // set.
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("ActionOKExecute: ==== E X C E P T I O N====") + Exception::messageOf(error));
    }
    m_confirmed = true;
}

bool MasterCategoryList::holds(const QString& name) const
{
    return std::any_of(m_names.cbegin(), m_names.cend(),
                       [&](const QString& held) { return SameCategoryName(held, name); });
}

void MasterCategoryList::insertName(const QString& name)
{
    // upper_bound places the name after any equal ones. Example: names A, C with C selected at 1;
    // inserting B gives index 1, and the selection becomes {2}, still C.
    const auto at = std::upper_bound(m_names.begin(), m_names.end(), name, CategoryNameLess);
    const int index = int(at - m_names.begin());
    // Selected positions at and after the new name move down one.
    QSet<int> moved;
    for (int selected : std::as_const(m_selected))
        moved.insert(selected >= index ? selected + 1 : selected);
    m_selected = moved;
    m_names.insert(index, name);
}

} // namespace velmora
