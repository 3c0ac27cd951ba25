#pragma once
// TFrmCategoriesEntry: the "Master Category List" dialog, opened from the
// category picker, over the categories query of the data module.

#include "velmora/lists/master_category_list.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

class DataSet;

class TFrmCategoriesEntry : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCategoriesEntry(DataSet* categories, QWidget* parent = nullptr);

    // Whether OK closed it; the names are the list's either way.
    bool confirmed() const { return m_list.confirmed(); }
    QStringList names() const { return m_list.names(); }

    QLineEdit* newCategoryBox() const { return m_newCategory; }
    QListWidget* listBox() const { return m_listBox; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActionAddExecute();
    void ActionDeleteExecute();
    void ActionResetExecute();
    void ActionOKExecute();
    void showNames();
    void selectionChanged();
    void updateActions();

    DataSet* m_categories;
    MasterCategoryList m_list;
    QLineEdit* m_newCategory = nullptr;
    QListWidget* m_listBox = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_showing = false;
};

} // namespace velmora
