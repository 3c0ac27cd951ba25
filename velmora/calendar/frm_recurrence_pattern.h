#pragma once
// TFrmRecurrencePattern: the modal dialog that makes an appointment or a task
// recurring, changes its pattern or removes it. The window mirrors the
// RecurrencePatternEditor, which holds the logic, and forwards every change
// to it by the control's tag.

#include "velmora/calendar/recurrence_pattern_editor.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace velmora {

class TFrmRecurrencePattern : public QDialog {
    Q_OBJECT
public:
    TFrmRecurrencePattern(TDMVelmora& dm, const RecurrenceDialogRequest& request, QWidget* parent = nullptr);

    // Edits (or inserts) the pattern row and shows it.
    void ShowPattern();
    RecurrencePatternEditor& editor() { return m_editor; }
    // Shows the editor's state again after the editor was driven directly.
    void refreshControls();

    // The control with the tag (radio, box, edit or list); nullptr for none.
    QWidget* control(int tag) const { return m_tagged.value(tag); }
    QCheckBox* weekdayBox(int weekday) const { return m_weekdays[weekday]; } // 0 Sunday
    QLineEdit* occurrencesEdit() const { return m_occurrences; }
    QLineEdit* boundEdit(const QString& name) const; // "WeeklyInterval", "MonthlyDay", ...
    QDateEdit* startPicker() const { return m_startPicker; }
    QDateEdit* endPicker() const { return m_endPicker; }
    QComboBox* startTimeList() const { return m_startTime; }
    QComboBox* endTimeList() const { return m_endTime; }
    QComboBox* durationList() const { return m_duration; }
    QGroupBox* timeGroup() const { return m_timeGroup; }
    QStackedWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* applyButton() const { return m_apply; }

    // Instead of showing the dialog modally, RunRecurrenceDialog hands it to
    // the hook (tests act on it there); an empty hook restores exec().
    static void setRunHook(std::function<void(TFrmRecurrencePattern&)> hook);
    static const std::function<void(TFrmRecurrencePattern&)>& runHook();

    void reject() override;

private:
    QWidget* buildTimeGroup();
    QWidget* buildPatternGroup();
    QWidget* buildRangeGroup();
    QWidget* buildDailyPage();
    QWidget* buildWeeklyPage();
    QWidget* buildMonthlyPage();
    QWidget* buildYearlyPage();
    QRadioButton* radio(const QString& text, int tag, QButtonGroup* group);
    QLineEdit* numberEdit(const QString& name);
    QComboBox* list(const QStringList& texts, int tag);
    void bindNumber(QLineEdit* edit, const QString& field, int tag);
    void changed(int tag);
    void setText(QLineEdit* edit, const QString& text);
    void ActionOkExecute();
    void ActionRemoveExecute();
    void ActionApplyExecute();

    RecurrencePatternEditor m_editor;
    bool m_taskMode = false;
    bool m_updating = true; // until the controls are built and filled
    QHash<int, QWidget*> m_tagged;
    QHash<QString, QLineEdit*> m_bound; // edit name -> edit
    QHash<QLineEdit*, QString> m_boundField;

    QGroupBox* m_timeGroup = nullptr;
    QComboBox* m_startTime = nullptr;
    QComboBox* m_endTime = nullptr;
    QComboBox* m_duration = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_dailyEvery = nullptr;
    QLineEdit* m_dailyRegenerate = nullptr;
    QLabel* m_weeklyRecurLabel = nullptr;
    QCheckBox* m_weekdays[7] = {};
    QComboBox* m_monthlyInstance = nullptr;
    QComboBox* m_monthlyDayKind = nullptr;
    QComboBox* m_yearlyEveryMonth = nullptr;
    QComboBox* m_yearlyTheMonth = nullptr;
    QComboBox* m_yearlyInstance = nullptr;
    QComboBox* m_yearlyDayKind = nullptr;
    QList<QWidget*> m_taskOnly;
    QDateEdit* m_startPicker = nullptr;
    QDateEdit* m_endPicker = nullptr;
    QLineEdit* m_occurrences = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace velmora
