#pragma once
// Asks whether an action on an occurrence of a series means this
// occurrence, the whole series, or this and all following occurrences.

#include "components/scheduler/scheduler_types.h"

#include <QDialog>

class QRadioButton;

namespace velmora {

class RecurrenceSelectionDialog : public QDialog {
    Q_OBJECT
public:
    RecurrenceSelectionDialog(const SchedulerEvent& event, RecurrenceSelectionMode mode, QWidget* parent = nullptr);

    RecurrenceChoice choice() const;
    void setChoice(RecurrenceChoice choice);
    // The radio buttons' texts, in the order shown.
    static QStringList choiceTexts(RecurrenceSelectionMode mode);

private:
    QRadioButton* m_occurrence = nullptr;
    QRadioButton* m_series = nullptr;
    QRadioButton* m_following = nullptr;
};

} // namespace velmora
