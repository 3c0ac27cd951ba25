#pragma once
// Which resources the calendar shows: a checklist of all of them.

#include <QDialog>
#include <QList>

class QListWidget;

namespace velmora {

class SchedulerControl;

class ResourceLayoutDialog : public QDialog {
    Q_OBJECT
public:
    ResourceLayoutDialog(SchedulerControl& control, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QList<qint64> checkedIds() const;
    // Shows exactly the resources given and hides the others.
    static void apply(SchedulerControl& control, const QList<qint64>& visibleIds);

    void accept() override;

private:
    SchedulerControl& m_control;
    QListWidget* m_list = nullptr;
};

} // namespace velmora
