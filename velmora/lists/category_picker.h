#pragma once
// What the category picker (TFrmCategories) holds and does, without its
// widgets: the sorted check list of categories, the text box, and the
// category text it hands back to the item.

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;

struct CategoryEntry {
    QString text; // the name, with the not-in-master mark when it has one
    bool ticked = false;
};

// The Name of every row of the categories query, in its order, blanks left out.
QStringList CategoryNamesOf(DataSet* categories);

class CategoryPicker {
public:
    // Fills the list from the master names and ticks the item's categories;
    // names the master list lacks are added with the mark.
    void start(const QString& itemText, const QStringList& masterNames);

    // The text box: the names the user typed or ticked.
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    // "&Add to list": ticks each name of the text box, adding an entry with
    // the mark for a name the list does not hold. Also run when the check
    // list gets the focus.
    bool canAddToList() const;
    void addToList();

    // Kept sorted without case; entries never leave the list.
    const QList<CategoryEntry>& entries() const { return m_entries; }
    // The position of the entry showing exactly this text, -1 when none.
    int indexOf(const QString& entryText) const;
    // The user ticks or unticks an entry: the text box becomes the ticked
    // names in list order.
    void setTicked(int index, bool ticked);

    // "&Master Category List..." confirmed with these names: names new to
    // the picker are added unticked, a marked entry the master list now holds
    // loses its mark, and every entry the master list lacks gets it.
    void applyMasterList(const QStringList& masterNames);

    // "&Ok": the normalised text box becomes the result.
    void accept();
    bool cancelled() const { return m_cancelled; }
    QString result() const { return m_result; }

private:
    // The entry of the name, plain or marked; -1 when none.
    int findName(const QString& name, bool marked) const;
    int insertEntry(const QString& text);

    QList<CategoryEntry> m_entries;
    QString m_text;
    QString m_result;
    bool m_cancelled = true;
};

} // namespace velmora
