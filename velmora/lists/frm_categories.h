#pragma once
// TFrmCategories: the "Categories" picker every item editor and list opens.
// The caller sets the item's category text, shows it, and reads the new text
// when it was not cancelled. It reads the categories query, writes nothing.

#include "velmora/lists/category_picker.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velmora {

class DataSet;

class TFrmCategories : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCategories(DataSet* categories, QWidget* parent = nullptr);

    void setCategoryText(const QString& text) { m_itemText = text; }
    bool cancelled() const { return m_picker.cancelled(); }
    QString categoryText() const { return m_picker.result(); }

    QLineEdit* textBox() const { return m_textBox; }
    QListWidget* checkList() const { return m_checkList; }
    QPushButton* addToListButton() const { return m_addToList; }
    QPushButton* masterListButton() const { return m_masterList; }
    QPushButton* okButton() const { return m_ok; }

    // What "&Master Category List..." opens; tests answer it themselves.
    using MasterListOpener = std::function<void(class TFrmCategoriesEntry&)>;
    void setMasterListOpener(MasterListOpener opener) { m_openMasterList = std::move(opener); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ActionAddToListExecute();
    void ActionMasterCategoryListExecute();
    void ActionOkExecute();
    void itemChanged(QListWidgetItem* item);
    void showEntries();

    DataSet* m_categories;
    CategoryPicker m_picker;
    QString m_itemText;
    QLineEdit* m_textBox = nullptr;
    QListWidget* m_checkList = nullptr;
    QPushButton* m_addToList = nullptr;
    QPushButton* m_masterList = nullptr;
    QPushButton* m_ok = nullptr;
    MasterListOpener m_openMasterList;
    bool m_showing = false;
};

} // namespace velmora
