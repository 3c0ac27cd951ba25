#pragma once
// The main window's navigation bar: groups of links, each link running one
// action of the window's action list.

#include <QFrame>
#include <QList>

class QAction;
class QToolButton;
class QVBoxLayout;

namespace velmora {

class NavigationBar : public QFrame {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // A group with a header that folds its links away when clicked.
    void addGroup(const QString& caption, const QList<QAction*>& links);
    QStringList groupCaptions() const;
    QList<QAction*> linksOf(const QString& groupCaption) const;

    // The look numbers of the bar component we replace: 0 standard, 5 raised
    // buttons, 1 flat, 9 XP-like, 13 Office 2003-like.
    void setViewNumber(int view);
    int viewNumber() const { return m_view; }

private:
    struct Group {
        QString caption;
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QList<QAction*> links;
    };
    void applyLook();

    QVBoxLayout* m_layout = nullptr;
    QList<Group> m_groups;
    int m_view = 0;
};

} // namespace velmora
