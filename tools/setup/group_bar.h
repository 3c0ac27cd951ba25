#pragma once
// The configuration window's group bar: groups that stay open, each with
// items that choose a command, drawn in one of three looks.

#include <QTreeWidget>

namespace velmora {

class GroupBar : public QTreeWidget {
    Q_OBJECT
public:
    enum Style { CategoryView = 0, TaskList = 1, Outlook = 2 };

    explicit GroupBar(QWidget* parent = nullptr);

    QTreeWidgetItem* addGroup(const QString& caption);
    // The command is handed to commandChosen when the item is clicked.
    QTreeWidgetItem* addItem(QTreeWidgetItem* group, const QString& caption, int command);
    QTreeWidgetItem* group(const QString& caption) const;
    QTreeWidgetItem* item(const QString& caption) const;

    int barStyle() const { return m_style; }
    // Other values than the three styles leave the look as it is.
    void setBarStyle(int style);

signals:
    void commandChosen(int command);

private:
    int m_style = -1;
};

} // namespace velmora
