/*
 * Builds the find bar (a caption, an editable history box and three buttons) and turns the user's
 * actions into one searchChanged signal, with the trimmed search text held in m_text. Find Now and
 * Return both go through findNow, which also records the text in the history. Clear and Clear All
 * empty the text, and Clear All also empties the stored history. The panel starts hidden, and
 * makeToggleAction gives the owner a checkable Ctrl+F action that shows the panel and focuses the
 * box, or hides it.
 */
#include "components/find_panel.h"

#include "components/find_history.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

FindPanel::FindPanel(const QString& windowKey, const QString& label, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto* caption = new QLabel(label, this);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("FindBox"));
    m_box->setEditable(true);
    // Return must not add items by itself; FindHistory decides where a text goes and keeps each
    // text once.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setMinimumWidth(260);
    caption->setBuddy(m_box);
    auto* findNowButton = new QPushButton(tr("&Find Now"), this);
    findNowButton->setObjectName(QStringLiteral("FindNow"));
    findNowButton->setDefault(true);
    auto* clearButton = new QPushButton(tr("&Clear"), this);
    clearButton->setObjectName(QStringLiteral("ClearFind"));
    auto* clearAllButton = new QPushButton(tr("Clear &All"), this);
    clearAllButton->setObjectName(QStringLiteral("ClearAllFind"));
    row->addWidget(caption);
    row->addWidget(m_box, 1);
    row->addWidget(findNowButton);
    row->addWidget(clearButton);
    row->addWidget(clearAllButton);
    connect(findNowButton, &QPushButton::clicked, this, [this] { findNow(m_box->currentText()); });
    connect(m_box->lineEdit(), &QLineEdit::returnPressed, this, [this] { findNow(m_box->currentText()); });
    connect(clearButton, &QPushButton::clicked, this, &FindPanel::clear);
    connect(clearAllButton, &QPushButton::clicked, this, &FindPanel::clearAll);
    // Created after the box is configured; its constructor fills the box and leaves nothing
    // chosen.
    m_history = std::make_unique<FindHistory>(m_box, windowKey);
    hide();
}

FindPanel::~FindPanel() = default;

QStringList FindPanel::items() const
{
    return m_history->items();
}

void FindPanel::store() const
{
    m_history->store();
}

void FindPanel::findNow(const QString& text)
{
    m_text = text.trimmed();
    // remember ignores an empty text, but the signal still fires, so finding an empty box clears
    // the search.
    m_history->remember(m_text);
    emit searchChanged();
}

void FindPanel::clear()
{
    m_text.clear();
    m_box->setEditText(QString());
    emit searchChanged();
}

void FindPanel::clearAll()
{
    m_history->clearAll();
    // The history is emptied first, and clear then resets the text and emits the signal.
    clear();
}

QAction* FindPanel::makeToggleAction(QWidget* owner, bool clearWhenHidden)
{
    auto* toggle = new QAction(tr("&Find"), owner);
    toggle->setObjectName(QStringLiteral("Find"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+F works only while focus is within the owner, so each window can have its own find
    // action.
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    toggle->setCheckable(true);
    connect(toggle, &QAction::toggled, this, [this, clearWhenHidden](bool on) {
        setVisible(on);
        if (on) {
            m_box->setFocus();
            return;
        }
        // A filter the user can no longer see would hide rows without a trace.
        if (clearWhenHidden && !m_text.isEmpty()) {
            m_text.clear();
            emit searchChanged();
        }
    });
    owner->addAction(toggle);
    return toggle;
}

} // namespace velmora
