/*
 * Edits the master category list in a modal dialog whose state lives in a MasterCategoryList built
 * from the categories query. Widget events feed that list with the typed text, the selection and
 * the Add, Delete and Reset actions. After each change, showNames redraws the list box and the
 * button states from the list. OK hands the query to the list with accept and closes; the opener
 * reads confirmed() and names() afterwards.
 */
#include "velmora/lists/frm_categories_entry.h"

#include "velmora/lists/category_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    // Enter in the new-category box adds; it must not press a button too.
    result->setAutoDefault(false);
    return result;
}

} // namespace

// The list starts from the query's names, read once when the dialog is built and not again on
// focus or reset here.
TFrmCategoriesEntry::TFrmCategoriesEntry(DataSet* categories, QWidget* parent)
    : QDialog(parent), m_categories(categories), m_list(CategoryNamesOf(categories))
{
    setWindowTitle(QStringLiteral("Master Category List"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("&New category:"), this);
    m_newCategory = new QLineEdit(this);
    label->setBuddy(m_newCategory);
    m_listBox = new QListWidget(this);
    // Extended selection lets several names be selected at once for Delete.
    m_listBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_add = button(QStringLiteral("&Add"), this);
    m_delete = button(QStringLiteral("&Delete"), this);
    m_reset = button(QStringLiteral("&Reset"), this);
    m_ok = button(QStringLiteral("&OK"), this);
    auto* cancel = button(QStringLiteral("&Cancel"), this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_reset);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(m_newCategory);
    left->addWidget(m_listBox);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(360, 380);

    connect(m_add, &QPushButton::clicked, this, &TFrmCategoriesEntry::ActionAddExecute);
    connect(m_delete, &QPushButton::clicked, this, &TFrmCategoriesEntry::ActionDeleteExecute);
    connect(m_reset, &QPushButton::clicked, this, &TFrmCategoriesEntry::ActionResetExecute);
    connect(m_ok, &QPushButton::clicked, this, &TFrmCategoriesEntry::ActionOKExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newCategory, &QLineEdit::returnPressed, this, &TFrmCategoriesEntry::ActionAddExecute);
    connect(m_newCategory, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_list.setNewCategoryText(text);
        updateActions();
    });
    connect(m_listBox, &QListWidget::itemSelectionChanged, this, &TFrmCategoriesEntry::selectionChanged);
    m_newCategory->installEventFilter(this);

    showNames();
    // showNames has just set both buttons from the list; they are then forced off until the user
    // types or selects.
    m_add->setEnabled(false);
    m_delete->setEnabled(false);
    m_newCategory->setFocus();
}

bool TFrmCategoriesEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Each time the box gains focus, the list is told and the box is redrawn from whatever the
    // list then holds.
    if (watched == m_newCategory && event->type() == QEvent::FocusIn) {
        m_list.enterNewCategoryBox();
        showNames();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCategoriesEntry::ActionAddExecute()
{
    // The text is handed over again just before add, so the list adds what the box shows. Clearing
    // the box then fires textChanged with an empty text, which updates the buttons.
    m_list.setNewCategoryText(m_newCategory->text());
    m_list.add();
    m_newCategory->clear();
    showNames();
}

void TFrmCategoriesEntry::ActionDeleteExecute()
{
    m_list.deleteSelected();
    showNames();
}

void TFrmCategoriesEntry::ActionResetExecute()
{
    // Only a reset that reports a change redraws the box.
    if (m_list.reset())
        showNames();
}

void TFrmCategoriesEntry::ActionOKExecute()
{
    m_list.accept(m_categories);
    accept();
}

void TFrmCategoriesEntry::showNames()
{
    // Clearing, refilling and reselecting all raise itemSelectionChanged; m_showing stops
    // selectionChanged from copying that half-built selection back into the list.
    m_showing = true;
    m_listBox->clear();
    m_listBox->addItems(m_list.names());
    // selection() holds row indexes into names(), which addItems has just written in the same
    // order.
    for (int index : m_list.selection())
        m_listBox->item(index)->setSelected(true);
    m_showing = false;
    updateActions();
}

void TFrmCategoriesEntry::selectionChanged()
{
    if (m_showing)
        return;
    // Every row's state is copied, not just the one clicked, so after any click or range select
    // the list's selection equals the box's.
    for (int i = 0; i < m_listBox->count(); ++i)
        m_list.setSelected(i, m_listBox->item(i)->isSelected());
    updateActions();
}

void TFrmCategoriesEntry::updateActions()
{
    m_list.updateActions();
    m_add->setEnabled(m_list.addEnabled());
    m_delete->setEnabled(m_list.deleteEnabled());
}

} // namespace velmora
