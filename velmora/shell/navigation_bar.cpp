/*
 * Builds a framed side bar of collapsible link groups stacked in one vertical layout, and styles
 * it from a look number. Each addGroup call adds a checkable header button and a body widget of
 * auto-raised buttons bound to the given actions, and inserts both just above a trailing stretch
 * that keeps the groups packed at the top. The bar keeps each group's caption and action list for
 * later queries. setViewNumber swaps the whole style sheet, which reaches the headers and links
 * through their object names.
 */
#include "velmora/shell/navigation_bar.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Maps a look number to a style sheet whose selectors match the object names set in the
// constructor and addGroup. Any number other than 5, 1, 9 or 13, including 0, gets the default
// sheet. Only 5 also styles the link buttons, and only 9 and 13 also colour the bar itself.
QString lookSheet(int view)
{
    switch (view) {
    case 5: // raised buttons
        return QStringLiteral("QToolButton#NavHeader { background: palette(button); border: 1px outset palette(mid);"
                              " font-weight: bold; padding: 4px; }"
                              "QToolButton#NavLink { border: 1px outset palette(mid); padding: 3px; }");
    case 1: // flat
        return QStringLiteral("QToolButton#NavHeader { background: palette(mid); color: palette(light);"
                              " border: none; font-weight: bold; padding: 4px; }");
    case 9: // XP
        return QStringLiteral("QToolButton#NavHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                              " stop:0 #ffffff, stop:1 #c6d3f7); color: #215dc6; border: none; border-radius: 3px;"
                              " font-weight: bold; padding: 4px; }"
                              "QFrame#NavBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                              " stop:0 #7ba2e7, stop:1 #6375d6); }");
    case 13: // Office 2003
        return QStringLiteral("QToolButton#NavHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                              " stop:0 #e3efff, stop:1 #afd2ff); color: #15428b; border: 1px solid #6593cf;"
                              " font-weight: bold; padding: 4px; }"
                              "QFrame#NavBar { background: #e3efff; }");
    default:
        return QStringLiteral("QToolButton#NavHeader { background: palette(button); border: none;"
                              " font-weight: bold; padding: 4px; }");
    }
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NavBar"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(0);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    // The stretch stays the last layout item, and addGroup relies on that to insert each group
    // above it.
    m_layout->addStretch(1);
    // Applies the default look, since m_view starts at 0.
    applyLook();
}

void NavigationBar::addGroup(const QString& caption, const QList<QAction*>& links)
{
    Group group;
    group.caption = caption;
    group.links = links;
    group.header = new QToolButton(this);
    group.header->setObjectName(QStringLiteral("NavHeader"));
    group.header->setText(caption);
    group.header->setCheckable(true);
    // Groups start open, which matches the down arrow and the visible body.
    group.header->setChecked(true);
    group.header->setArrowType(Qt::DownArrow);
    group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    group.body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(group.body);
    bodyLayout->setContentsMargins(6, 2, 2, 6);
    bodyLayout->setSpacing(1);
    for (QAction* link : links) {
        auto* button = new QToolButton(group.body);
        button->setObjectName(QStringLiteral("NavLink"));
        button->setDefaultAction(link);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(20, 20));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bodyLayout->addWidget(button);
    }
    QToolButton* header = group.header;
    QWidget* body = group.body;
    // The lambda captures the two widget pointers rather than a reference into m_groups. Both
    // widgets are children of this bar, which is also the connection's context, so they live as
    // long as the connection.
    connect(header, &QToolButton::toggled, this, [header, body](bool open) {
        body->setVisible(open);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });

    // Index of the trailing stretch. With one group already added, the layout holds header, body
    // and stretch, so count is 3; the new header goes to 2 and its body to 3, which pushes the
    // stretch to 4.
    const int beforeStretch = m_layout->count() - 1;
    m_layout->insertWidget(beforeStretch, group.header);
    m_layout->insertWidget(beforeStretch + 1, group.body);
    m_groups.append(group);
}

QStringList NavigationBar::groupCaptions() const
{
    QStringList captions;
    for (const Group& group : m_groups)
        captions << group.caption;
    return captions;
}

// Returns the first group whose caption matches, since addGroup does not reject duplicate
// captions; an unknown caption gives an empty list.
QList<QAction*> NavigationBar::linksOf(const QString& groupCaption) const
{
    for (const Group& group : m_groups)
        if (group.caption == groupCaption)
            return group.links;
    return {};
}

void NavigationBar::setViewNumber(int view)
{
    // Any number is accepted and restyles at once; unknown numbers fall back to the default sheet.
    m_view = view;
    applyLook();
}

void NavigationBar::applyLook()
{
    setStyleSheet(lookSheet(m_view));
}

} // namespace velmora
