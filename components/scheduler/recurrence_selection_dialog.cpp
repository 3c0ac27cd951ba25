/*
 * Builds a modal dialog with three radio buttons that asks which part of a recurring event an
 * action applies to, then maps the checked button back to a RecurrenceChoice. ChooseRecurrence is
 * the entry point. It returns the window's chooseRecurrence hook's answer when that hook is set.
 * Otherwise it runs the dialog and returns nullopt on cancel. The constructor indexes choiceTexts
 * 0..2 as occurrence, series, following, so that order must hold in every branch.
 */
#include "components/scheduler/recurrence_selection_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

// Open and Delete return early. Drag breaks out of the switch and gets the Move texts below it.
// Each path returns exactly three texts.
QStringList RecurrenceSelectionDialog::choiceTexts(RecurrenceSelectionMode mode)
{
    switch (mode) {
    case RecurrenceSelectionMode::Open:
        return {QStringLiteral("Open this occurrence."), QStringLiteral("Open the series."),
                QStringLiteral("Open this and all following occurrences.")};
    case RecurrenceSelectionMode::Delete:
        return {QStringLiteral("Delete this occurrence."), QStringLiteral("Delete the series."),
                QStringLiteral("Delete this and all following occurrences.")};
    case RecurrenceSelectionMode::Drag: break;
    }
    return {QStringLiteral("Move this occurrence."), QStringLiteral("Move the series."),
            QStringLiteral("Move this and all following occurrences.")};
}

RecurrenceSelectionDialog::RecurrenceSelectionDialog(const SchedulerEvent& event, RecurrenceSelectionMode mode,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(event.caption);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(
        QStringLiteral("\"%1\" is a recurring appointment.").arg(event.caption.toHtmlEscaped()), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    const QStringList texts = choiceTexts(mode);
    m_occurrence = new QRadioButton(texts[0], this);
    m_series = new QRadioButton(texts[1], this);
    m_following = new QRadioButton(texts[2], this);
    // Occurrence is checked by default, so choice() returns Occurrence unless the user picks
    // another button.
    m_occurrence->setChecked(true);
    for (QRadioButton* button : {m_occurrence, m_series, m_following})
        layout->addWidget(button);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The radio buttons share one parent and so are mutually exclusive; anything other than series or
// following reads as Occurrence.
RecurrenceChoice RecurrenceSelectionDialog::choice() const
{
    if (m_series->isChecked())
        return RecurrenceChoice::Series;
    if (m_following->isChecked())
        return RecurrenceChoice::ThisAndFollowing;
    return RecurrenceChoice::Occurrence;
}

// Checking one button unchecks the others through Qt's auto-exclusivity.
void RecurrenceSelectionDialog::setChoice(RecurrenceChoice choice)
{
    (choice == RecurrenceChoice::Series       ? m_series
     : choice == RecurrenceChoice::ThisAndFollowing ? m_following
                                                    : m_occurrence)
        ->setChecked(true);
}

std::optional<RecurrenceChoice> ChooseRecurrence(const SchedulerHooks& hooks, const SchedulerEvent& event,
                                                 RecurrenceSelectionMode mode, QWidget* parent)
{
    // When the window has set chooseRecurrence, its answer is returned unchanged and no dialog
    // opens.
    if (hooks.chooseRecurrence)
        return hooks.chooseRecurrence(event, mode);
    RecurrenceSelectionDialog dialog(event, mode, parent);
    // Cancel or closing the dialog yields nullopt, which callers treat as abandoning the action.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace velmora
