#pragma once
// What the master category list (TFrmCategoriesEntry) holds and does,
// without its widgets: the sorted names, the new-category box, the
// selection, and writing the names back to the Categories table on OK.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;

class MasterCategoryList {
public:
    // The Name of every row of the categories query; Add and Delete off.
    explicit MasterCategoryList(const QStringList& names);

    // Sorted without case.
    const QStringList& names() const { return m_names; }

    QString newCategoryText() const { return m_newText; }
    void setNewCategoryText(const QString& text) { m_newText = text; }
    // Entering the new-category box unselects every name.
    void enterNewCategoryBox() { m_selected.clear(); }

    // Positions in names().
    QList<int> selection() const;
    void setSelected(int index, bool selected);

    // The idle update: with text in the box and nothing selected Add is on
    // and Delete off; with names selected the reverse; otherwise both stay.
    void updateActions();
    bool addEnabled() const { return m_addEnabled; }
    bool deleteEnabled() const { return m_deleteEnabled; }

    // "&Add" (also Enter in the box): every name of the box, split at "," and
    // ";", that the list does not hold yet; the box is cleared.
    void add();
    // "&Delete": the selected names go; the first name left is selected.
    void deleteSelected();
    // "&Reset": after the user agreed to the warning, the list holds the
    // categories the product ships with. False when the user declined.
    bool reset();

    // "&OK": rows for the names the table lacks, then the rows whose Name the
    // list lacks are deleted. Errors are logged only and end the walk; the
    // list is confirmed either way.
    void accept(DataSet* categories);
    bool confirmed() const { return m_confirmed; }

private:
    bool holds(const QString& name) const;
    void insertName(const QString& name);

    QStringList m_names;
    QSet<int> m_selected;
    QString m_newText;
    bool m_addEnabled = false;
    bool m_deleteEnabled = false;
    bool m_confirmed = false;
};

} // namespace velmora
