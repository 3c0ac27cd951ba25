#pragma once
// TFrmTaskProperty: the properties box of the task list's current task.

#include <QDialog>

class QFormLayout;
class QLabel;

namespace velmora {

class TDMVelmora;

// The current row of qryTasks: subject, status, importance, dates, progress
// and categories and, when it has one, its reminder's time and lead.
class TFrmTaskProperty : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTaskProperty(TDMVelmora& dm, QWidget* parent = nullptr);

    // The value shown beside a caption ("Subject:", "Reminder:", ...).
    QString valueText(const QString& caption) const;
    QString reminderLeadText() const;
    bool reminderShown() const;

private:
    QLabel* addRow(const QString& caption);
    void showReminder(bool shown);

    QFormLayout* m_form = nullptr;
    QList<QPair<QString, QLabel*>> m_values;
    QLabel* m_reminderTime = nullptr;
    QLabel* m_reminderLead = nullptr;
};

} // namespace velmora
