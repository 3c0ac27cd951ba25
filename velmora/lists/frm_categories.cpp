/*
 * Runs the category picker dialog. The widgets only mirror a CategoryPicker, which holds the
 * entries, the text box value and the result. Each user action calls one picker method, then
 * showEntries redraws the check list from the picker's entries, so row N of the list is always
 * entry N. The caller must call setCategoryText before showing, because FormShow reads that text
 * on every show the program starts, and the caller reads the result from the picker once the
 * dialog closes.
 */
#include "velmora/lists/frm_categories.h"

#include "velmora/lists/frm_categories_entry.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace velmora {

// The default opener runs the master list modally; setMasterListOpener replaces it, and the
// outcome is read from the dialog afterwards either way.
TFrmCategories::TFrmCategories(DataSet* categories, QWidget* parent)
    : QDialog(parent), m_categories(categories), m_openMasterList([](TFrmCategoriesEntry& dialog) { dialog.exec(); })
{
    setWindowTitle(QStringLiteral("Categories"));
    setModal(true);

    auto* textLabel = new QLabel(QStringLiteral("&Item(s) belong to these categories:"), this);
    m_textBox = new QLineEdit(this);
    textLabel->setBuddy(m_textBox);
    m_addToList = new QPushButton(QStringLiteral("&Add to list"), this);
    auto* listLabel = new QLabel(QStringLiteral("A&vailable categories:"), this);
    m_checkList = new QListWidget(this);
    listLabel->setBuddy(m_checkList);
    m_masterList = new QPushButton(QStringLiteral("&Master Category List..."), this);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Only Ok is the default button; the others lose auto-default, so Enter in the text box always
    // means Ok.
    m_ok->setDefault(true);
    m_addToList->setAutoDefault(false);
    m_masterList->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(textLabel, 0, 0, 1, 2);
    layout->addWidget(m_textBox, 1, 0);
    layout->addWidget(m_addToList, 1, 1);
    layout->addWidget(listLabel, 2, 0, 1, 2);
    layout->addWidget(m_checkList, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_masterList);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    resize(400, 420);

    connect(m_addToList, &QPushButton::clicked, this, &TFrmCategories::ActionAddToListExecute);
    connect(m_masterList, &QPushButton::clicked, this, &TFrmCategories::ActionMasterCategoryListExecute);
    connect(m_ok, &QPushButton::clicked, this, &TFrmCategories::ActionOkExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each edit of the box reaches the picker at once, so Add is enabled or disabled for the text
    // as it stands.
    connect(m_textBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_picker.setText(text);
        m_addToList->setEnabled(m_picker.canAddToList());
    });
    connect(m_checkList, &QListWidget::itemChanged, this, &TFrmCategories::itemChanged);
    m_checkList->installEventFilter(this);
    m_addToList->setEnabled(false);
}

void TFrmCategories::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only a
    // show started by the program refills the picker.
    if (!event->spontaneous())
        FormShow();
}

bool TFrmCategories::eventFilter(QObject* watched, QEvent* event)
{
    // Moving into the check list adds the typed names, except for the focus that FormShow gives
    // while m_showing is set.
    if (watched == m_checkList && event->type() == QEvent::FocusIn && !m_showing)
        ActionAddToListExecute();
    return QDialog::eventFilter(watched, event);
}

void TFrmCategories::FormShow()
{
    m_picker.start(m_itemText, CategoryNamesOf(m_categories));
    // Setting the box fires textChanged, which hands the same text back to the picker and enables
    // Add for it.
    m_textBox->setText(m_picker.text());
    showEntries();
    m_showing = true;
    m_checkList->setFocus();
    m_showing = false;
    if (m_checkList->count() > 0)
        m_checkList->setCurrentRow(0);
}

void TFrmCategories::ActionAddToListExecute()
{
    m_picker.addToList();
    showEntries();
}

void TFrmCategories::ActionMasterCategoryListExecute()
{
    TFrmCategoriesEntry dialog(m_categories, this);
    m_openMasterList(dialog);
    if (dialog.confirmed()) {
        m_picker.applyMasterList(dialog.names());
        showEntries();
    }
}

void TFrmCategories::ActionOkExecute()
{
    // The box is read again here so the result matches what is shown. Cancel and the window's
    // close never call m_picker.accept, so cancelled() keeps the picker's starting value.
    m_picker.setText(m_textBox->text());
    m_picker.accept();
    accept();
}

void TFrmCategories::itemChanged(QListWidgetItem* item)
{
    // showEntries sets each row's check state, which raises itemChanged; this guard keeps those
    // rebuild signals away from the picker.
    if (m_showing)
        return;
    m_picker.setTicked(m_checkList->row(item), item->checkState() == Qt::Checked);
    // The blocker stops textChanged for the picker's own text, so Add is enabled here by hand
    // instead.
    const QSignalBlocker blocker(m_textBox);
    m_textBox->setText(m_picker.text());
    m_addToList->setEnabled(m_picker.canAddToList());
}

void TFrmCategories::showEntries()
{
    m_showing = true;
    // The current row is restored by index when the rebuilt list is still long enough; otherwise
    // no row is current.
    const int current = m_checkList->currentRow();
    m_checkList->clear();
    for (const CategoryEntry& entry : m_picker.entries()) {
        auto* item = new QListWidgetItem(entry.text, m_checkList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (current >= 0 && current < m_checkList->count())
        m_checkList->setCurrentRow(current);
    m_showing = false;
}

} // namespace velmora
