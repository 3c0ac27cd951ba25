#pragma once
// The read-only properties box of the lists' current item: captioned values,
// the item's reminder when it has one, and OK, Cancel and Apply.

#include <QDialog>
#include <QList>
#include <QPair>

class QFormLayout;
class QLabel;

namespace velmora {

class DataSet;
class TDMVelmora;

class ItemPropertiesBox : public QDialog {
    Q_OBJECT
public:
    // The value shown beside a caption ("Subject:", "Reminder:", ...).
    QString valueText(const QString& caption) const;
    QString reminderLeadText() const;
    bool reminderShown() const;
    QLabel* reminderTimeLabel() const { return m_reminderTime; }
    QLabel* reminderLeadLabel() const { return m_reminderLead; }

protected:
    ItemPropertiesBox(QWidget* parent, int minimumWidth);

    QLabel* addRow(const QString& caption);
    // Adds the reminder rows; call after the item's own rows. Shows them
    // only when the current item of items has a reminder row.
    void addReminderRows(TDMVelmora& dm, DataSet* items);

private:
    QFormLayout* m_form = nullptr;
    QList<QPair<QString, QLabel*>> m_values;
    QLabel* m_reminderTime = nullptr;
    QLabel* m_reminderLead = nullptr;
};

} // namespace velmora
