#pragma once
// The find strip of a list window: a box with the recent texts, "Find Now",
// "Clear" and "Clear All", hidden until the list's Find action shows it. It
// holds the text in force; the list reads its rows again on searchChanged()
// and asks text() for the condition.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;

namespace velmora {

class FindHistory;

class FindPanel : public QWidget {
    Q_OBJECT
public:
    // windowKey: the list's key below "Velmora Center" that keeps the recent
    // texts; label: the caption before the box.
    FindPanel(const QString& windowKey, const QString& label, QWidget* parent);
    ~FindPanel() override;

    QComboBox* box() const { return m_box; }
    // The text in force, trimmed; empty when the list is not filtered.
    QString text() const { return m_text; }
    QStringList items() const;
    // Keeps the recent texts for the next start of the list.
    void store() const;

    // "Find Now": the text goes first in the box's list and is in force.
    void findNow(const QString& text);
    void clear();    // "Clear": the box and the condition
    void clearAll(); // "Clear All": the recent texts too

    // A checkable "&Find" (Ctrl+F) owned by owner that shows and hides the
    // panel. With clearWhenHidden, hiding it also drops the condition.
    QAction* makeToggleAction(QWidget* owner, bool clearWhenHidden);

signals:
    // The condition changed; the list reads its rows again.
    void searchChanged();

private:
    QComboBox* m_box = nullptr;
    std::unique_ptr<FindHistory> m_history;
    QString m_text;
};

} // namespace velmora
