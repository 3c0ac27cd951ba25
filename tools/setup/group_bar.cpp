/*
 * Shows command groups as a one-column tree whose top-level rows are group headings and whose
 * children carry an int command in a custom data role. Groups are added expanded and the user
 * cannot collapse them, so every item stays visible. A click on a child that holds a command emits
 * commandChosen with that number. setBarStyle swaps the whole widget stylesheet for one of three
 * looks; m_style starts at -1, so the constructor's first call always applies a sheet.
 */
#include "tools/setup/group_bar.h"

#include <QHeaderView>

namespace velmora {

namespace {
// addItem stores each item's command under this role; group rows never get it, which is how the
// click handler tells them apart.
constexpr int kCommandRole = Qt::UserRole + 1;

// Any value other than TaskList or Outlook gets the CategoryView sheet; the `:has-children`
// selectors style group rows apart from command rows.
QString styleSheetOf(int style)
{
    switch (style) {
    case GroupBar::TaskList:
        return QStringLiteral(
            "QTreeWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7BA2E7, stop:1 #6375D6);"
            " border: none; }"
            "QTreeWidget::item { color: #215DC6; background: #D6DFF7; padding: 3px; }"
            "QTreeWidget::item:has-children { color: white; background: #3D6CD8; font-weight: bold; }"
            "QTreeWidget::item:hover:!has-children { color: #428EFF; text-decoration: underline; }"
            "QTreeWidget::item:selected:!has-children { background: #D6DFF7; color: #0A246A; }");
    case GroupBar::Outlook:
        return QStringLiteral(
            "QTreeWidget { background: #808080; border: 1px solid #404040; }"
            "QTreeWidget::item { color: white; padding: 6px; }"
            "QTreeWidget::item:has-children { color: black; background: #D4D0C8; border: 1px outset #FFFFFF; }"
            "QTreeWidget::item:selected:!has-children { background: #A0A0A0; color: white; }");
    default:
        return QStringLiteral(
            "QTreeWidget { background: #FFFFFF; border: 1px solid #A0A0A0; }"
            "QTreeWidget::item { color: black; padding: 2px; }"
            "QTreeWidget::item:has-children { background: #D4D0C8; font-weight: bold; }"
            "QTreeWidget::item:selected:!has-children { background: #316AC5; color: white; }");
    }
}
} // namespace

GroupBar::GroupBar(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    setColumnCount(1);
    setFocusPolicy(Qt::NoFocus);
    // A click on a group heading finds no valid variant under the role, so nothing is emitted.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* clicked) {
        const QVariant command = clicked->data(0, kCommandRole);
        if (command.isValid())
            emit commandChosen(command.toInt());
    });
    // Because m_style starts at -1, this call passes setBarStyle's "unchanged" check and the
    // default sheet is applied at construction.
    setBarStyle(CategoryView);
}

QTreeWidgetItem* GroupBar::addGroup(const QString& caption)
{
    auto* item = new QTreeWidgetItem(this, QStringList{caption});
    // Enabled but not selectable, so clicking a heading never takes the selection from a command
    // row.
    item->setFlags(Qt::ItemIsEnabled);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem* GroupBar::addItem(QTreeWidgetItem* group, const QString& caption, int command)
{
    auto* item = new QTreeWidgetItem(group, QStringList{caption});
    item->setData(0, kCommandRole, command);
    // Items cannot be expanded by the user, so the group is kept expanded here to keep the new
    // child visible.
    group->setExpanded(true);
    return item;
}

QTreeWidgetItem* GroupBar::group(const QString& caption) const
{
    // Linear search of top-level captions; with duplicate captions the first wins, and nullptr
    // means none matched.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == caption)
            return topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* GroupBar::item(const QString& caption) const
{
    // Searches only the second level, in group order, so a caption shared by two groups returns
    // the one in the earlier group.
    for (int i = 0; i < topLevelItemCount(); ++i)
        for (int j = 0; j < topLevelItem(i)->childCount(); ++j)
            if (topLevelItem(i)->child(j)->text(0) == caption)
                return topLevelItem(i)->child(j);
    return nullptr;
}

void GroupBar::setBarStyle(int style)
{
    // Out-of-range or unchanged values return early, so the stylesheet is reapplied only when the
    // look really changes.
    if (style < CategoryView || style > Outlook || style == m_style)
        return;
    m_style = style;
    setStyleSheet(styleSheetOf(style));
}

} // namespace velmora
