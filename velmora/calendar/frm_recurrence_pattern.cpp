/*
 * Edits a recurrence pattern for a task or an appointment through an editor object that owns all
 * the values. The widgets are not bound: each user edit writes its text or choice into m_editor's
 * controls or bound fields and then calls changed(tag) or a picker handler. That lets the editor
 * react and then makes refreshControls push the editor's whole state back into every widget while
 * m_updating is set. Setting m_updating makes the resulting programmatic signals return early.
 * ShowPattern loads the editor before the first refresh. Task mode shows the regenerate rows and
 * hides the appointment time group. OK, Remove and Cancel each defer to the editor.
 */
#include "velmora/calendar/frm_recurrence_pattern.h"

#include "datastore/dataset.h"
#include "foundation/help.h"
#include "velmora/calendar/recurrence_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The Help button and the help-contents shortcut both open this topic.
const QString kHelpTopic = QStringLiteral("Velmora Message\\AddEditRecurrence.htm");
const QString kDateFormat = QStringLiteral("ddd M/d/yyyy");
constexpr int kTaskHelpContext = 21000;
// The constructor stores one of these two contexts as the dialog's "helpContext" property,
// depending on task mode.
constexpr int kAppointmentHelpContext = 21100;
// An edit bound with this tag is not put into m_tagged, although its edits still call changed with
// it.
constexpr int kNoHandler = 0;

// This function-local static is built on first use and shared by every dialog; setRunHook writes
// it and runHook reads it.
std::function<void(TFrmRecurrencePattern&)>& hookSlot()
{
    static std::function<void(TFrmRecurrencePattern&)> hook;
    return hook;
}

QLabel* label(const QString& text, QWidget* buddy = nullptr)
{
    auto* result = new QLabel(text);
    // The buddy makes the label's mnemonic move focus to that widget.
    if (buddy)
        result->setBuddy(buddy);
    return result;
}

// A row of widgets (nullptr is a stretch), left-aligned.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(6);
    for (QWidget* widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch(1);
    }
    return layout;
}

// The item list is rebuilt only when it differs, so an unchanged list keeps its current state. An
// editable combo gets its text only when the text differs. A non-editable combo selects the text's
// index, and text not in the list gives index -1, which shows no selection.
void setCombo(QComboBox* combo, const QStringList& items, const QString& text)
{
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current.append(combo->itemText(i));
    if (current != items) {
        combo->clear();
        combo->addItems(items);
    }
    if (combo->isEditable()) {
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else {
        combo->setCurrentIndex(int(items.indexOf(text)));
    }
}

// An out-of-range index clears the selection. For example, a bound number of 0 becomes index -1
// and the combo shows blank.
void setIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

TFrmRecurrencePattern::TFrmRecurrencePattern(TDMVelmora& dm, const RecurrenceDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_editor(dm, request)
    , m_taskMode(request.taskMode)
{
    setObjectName(QStringLiteral("FrmRecurrencePattern"));
    setWindowTitle(QStringLiteral("Task Recurrence"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(buildTimeGroup());
    layout->addWidget(buildPatternGroup());
    layout->addWidget(buildRangeGroup());

    m_remove = new QPushButton(QStringLiteral("&Remove Recurrence"));
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"));
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_help = new QPushButton(QStringLiteral("&Help"));
    m_ok->setDefault(true);
    for (QPushButton* button : {m_remove, m_ok, m_cancel, m_apply, m_help})
        button->setAutoDefault(false);
    m_ok->setDefault(true);
    // The nullptr becomes a stretch, so Remove sits at the left and the other buttons are pushed
    // to the right.
    auto* buttons = row({m_remove, nullptr, m_ok, m_cancel, m_apply, m_help});
    layout->addSpacing(4);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFrmRecurrencePattern::ActionOkExecute);
    connect(m_cancel, &QPushButton::clicked, this, &TFrmRecurrencePattern::reject);
    connect(m_remove, &QPushButton::clicked, this, &TFrmRecurrencePattern::ActionRemoveExecute);
    connect(m_apply, &QPushButton::clicked, this, &TFrmRecurrencePattern::ActionApplyExecute);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpFile(kHelpTopic); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { ShowHelpFile(kHelpTopic); });

    // Regenerate rows exist on every page but are shown only for tasks. The weekly page shows a
    // plain label for appointments and a radio button for tasks. The appointment time group is
    // shown only for appointments.
    for (QWidget* widget : std::as_const(m_taskOnly))
        widget->setVisible(m_taskMode);
    m_weeklyRecurLabel->setVisible(!m_taskMode);
    control(RecurrenceTag::WeeklyRecur)->setVisible(m_taskMode);
    m_timeGroup->setVisible(!m_taskMode);
    setProperty("helpContext", m_taskMode ? kTaskHelpContext : kAppointmentHelpContext);
    m_updating = false;
}

// The tag serves as the button's id in its group and as its key in m_tagged, so control(tag) can
// find it. clicked fires only on user activation, not on setChecked, so refreshControls does not
// re-enter through it.
QRadioButton* TFrmRecurrencePattern::radio(const QString& text, int tag, QButtonGroup* group)
{
    auto* button = new QRadioButton(text);
    group->addButton(button, tag);
    m_tagged.insert(tag, button);
    connect(button, &QRadioButton::clicked, this, [this, tag] { changed(tag); });
    return button;
}

QLineEdit* TFrmRecurrencePattern::numberEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    // The object name is the key boundEdit looks the edit up by.
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(52);
    return edit;
}

// The name-to-edit map serves boundEdit, and the edit-to-field map drives refreshControls. Several
// edits share the field "Interval": the weekly interval and regenerate edits, the two monthly
// intervals, and the monthly and yearly regenerate edits. A value typed in one is copied to the
// others on the next refresh. textEdited fires only for user typing, not for setText.
void TFrmRecurrencePattern::bindNumber(QLineEdit* edit, const QString& field, int tag)
{
    m_bound.insert(edit->objectName(), edit);
    m_boundField.insert(edit, field);
    if (tag != kNoHandler)
        m_tagged.insert(tag, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, field, tag](const QString& text) {
        if (m_updating)
            return;
        m_editor.setBoundText(field, text);
        changed(tag);
    });
}

QLineEdit* TFrmRecurrencePattern::boundEdit(const QString& name) const
{
    return m_bound.value(name);
}

QComboBox* TFrmRecurrencePattern::list(const QStringList& texts, int tag)
{
    auto* combo = new QComboBox;
    combo->addItems(texts);
    m_tagged.insert(tag, combo);
    return combo;
}

// The end-time list starts from a list based on 8:00. refreshControls later replaces the end and
// duration items with the editor's lists.
QWidget* TFrmRecurrencePattern::buildTimeGroup()
{
    m_timeGroup = new QGroupBox(QStringLiteral(" Appointment time "));
    auto* grid = new QGridLayout(m_timeGroup);
    grid->setHorizontalSpacing(8);
    m_startTime = list(RecurrenceTimeList(DateTime()), RecurrenceTag::StartTime);
    m_endTime = list(RecurrenceTimeList(DateTime::fromTime(QTime(8, 0))), RecurrenceTag::EndTime);
    m_duration = list(RecurrenceDurationTexts(), RecurrenceTag::Duration);
    const std::pair<QComboBox*, int> lists[] = {{m_startTime, RecurrenceTag::StartTime},
                                                {m_endTime, RecurrenceTag::EndTime},
                                                {m_duration, RecurrenceTag::Duration}};
    for (const auto& [combo, tag] : lists) {
        combo->setEditable(true);
        combo->setMinimumWidth(tag == RecurrenceTag::Duration ? 130 : 90);
        // currentTextChanged also fires for programmatic changes such as setEditText and clear, so
        // the handler must check m_updating.
        connect(combo, &QComboBox::currentTextChanged, this, [this, tag](const QString& text) {
            if (m_updating)
                return;
            RecurrenceControls& c = m_editor.controls();
            (tag == RecurrenceTag::StartTime ? c.startTimeText
                                             : tag == RecurrenceTag::EndTime ? c.endTimeText : c.durationText) = text;
            changed(tag);
        });
    }
    m_startTime->setEditText(QStringLiteral("8:00"));
    m_endTime->setEditText(QStringLiteral("8:30"));
    m_duration->setEditText(QStringLiteral("30 minutes"));
    grid->addWidget(label(QStringLiteral("Start:"), m_startTime), 0, 0);
    grid->addWidget(m_startTime, 0, 1);
    grid->addWidget(label(QStringLiteral("End:"), m_endTime), 0, 2);
    grid->addWidget(m_endTime, 0, 3);
    grid->addWidget(label(QStringLiteral("Duration:"), m_duration), 0, 4);
    grid->addWidget(m_duration, 0, 5);
    grid->setColumnStretch(6, 1);
    return m_timeGroup;
}

QWidget* TFrmRecurrencePattern::buildPatternGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Recurrence pattern "));
    auto* layout = new QHBoxLayout(group);
    layout->setSpacing(16);
    auto* kinds = new QButtonGroup(this);
    auto* kindColumn = new QVBoxLayout;
    kindColumn->setSpacing(8);
    kindColumn->addWidget(radio(QStringLiteral("&Daily"), RecurrenceTag::Daily, kinds));
    kindColumn->addWidget(radio(QStringLiteral("&Weekly"), RecurrenceTag::Weekly, kinds));
    kindColumn->addWidget(radio(QStringLiteral("&Monthly"), RecurrenceTag::Monthly, kinds));
    kindColumn->addWidget(radio(QStringLiteral("&Yearly"), RecurrenceTag::Yearly, kinds));
    kindColumn->addStretch(1);
    layout->addLayout(kindColumn);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_pages = new QStackedWidget;
    m_pages->addWidget(buildDailyPage());
    m_pages->addWidget(buildWeeklyPage());
    m_pages->addWidget(buildMonthlyPage());
    m_pages->addWidget(buildYearlyPage());
    layout->addWidget(m_pages, 1);
    return group;
}

QWidget* TFrmRecurrencePattern::buildDailyPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    auto* choices = new QButtonGroup(this);
    m_dailyEvery = numberEdit(QStringLiteral("DailyEvery"));
    m_dailyRegenerate = numberEdit(QStringLiteral("DailyRegenerate"));
    // These two edits are registered directly rather than through bindNumber, so they are not in
    // m_boundField. refreshControls sets them explicitly from dailyEveryText and
    // dailyRegenerateText.
    m_tagged.insert(RecurrenceTag::DailyEveryNumber, m_dailyEvery);
    m_tagged.insert(RecurrenceTag::DailyRegenerateNumber, m_dailyRegenerate);
    const std::pair<QLineEdit*, int> texts[] = {{m_dailyEvery, RecurrenceTag::DailyEveryNumber},
                                                {m_dailyRegenerate, RecurrenceTag::DailyRegenerateNumber}};
    for (const auto& [edit, tag] : texts) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit, tag](const QString& text) {
            if (m_updating)
                return;
            (edit == m_dailyEvery ? m_editor.controls().dailyEveryText : m_editor.controls().dailyRegenerateText) =
                text;
            changed(tag);
        });
    }
    grid->addWidget(radio(QStringLiteral("E&very"), RecurrenceTag::DailyEvery, choices), 0, 0);
    grid->addLayout(row({m_dailyEvery, label(QStringLiteral("day(s)")), nullptr}), 0, 1);
    grid->addWidget(radio(QStringLiteral("&Every Weekday"), RecurrenceTag::DailyWeekday, choices), 1, 0, 1, 2);
    auto* regenerate = radio(QStringLiteral("Re&generate new task"), RecurrenceTag::DailyRegenerate, choices);
    auto* regenerateText = label(QStringLiteral("day(s) after each task is completed "));
    grid->addWidget(regenerate, 2, 0);
    grid->addLayout(row({m_dailyRegenerate, regenerateText, nullptr}), 2, 1);
    // Everything collected in m_taskOnly is hidden in appointment mode by the constructor.
    m_taskOnly << regenerate << m_dailyRegenerate << regenerateText;
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmRecurrencePattern::buildWeeklyPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    auto* choices = new QButtonGroup(this);
    auto* interval = numberEdit(QStringLiteral("WeeklyInterval"));
    // Both weekly numbers write the shared "Interval" field.
    bindNumber(interval, QStringLiteral("Interval"), RecurrenceTag::WeeklyRecurNumber);
    // This label and the radio below are alternatives; the constructor shows only one of them
    // depending on task mode.
    m_weeklyRecurLabel = label(QStringLiteral("Re&cur every"), interval);
    auto* recur = radio(QStringLiteral("Re&cur every"), RecurrenceTag::WeeklyRecur, choices);
    auto* head = new QHBoxLayout;
    head->addWidget(m_weeklyRecurLabel);
    head->addWidget(recur);
    grid->addLayout(head, 0, 0);
    grid->addLayout(row({interval, label(QStringLiteral("week(s) on:")), nullptr}), 0, 1);

    auto* days = new QGridLayout;
    days->setHorizontalSpacing(16);
    days->setVerticalSpacing(6);
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int weekday = 0; weekday < 7; ++weekday) {
        m_weekdays[weekday] = new QCheckBox(QLatin1String(names[weekday]));
        // Four days go on each row: Sunday to Wednesday on the first, Thursday to Saturday on the
        // second.
        days->addWidget(m_weekdays[weekday], weekday / 4, weekday % 4);
        connect(m_weekdays[weekday], &QCheckBox::clicked, this, [this, weekday](bool checked) {
            int& boxes = m_editor.controls().weekdayBoxes;
            // Bit n stands for weekday n, counting from Sunday at 0. Checking Monday and Wednesday
            // sets bits 1 and 3, giving 10.
            boxes = checked ? boxes | (1 << weekday) : boxes & ~(1 << weekday);
            changed(RecurrenceTag::WeekdayBox);
        });
    }
    auto* daysIndent = new QHBoxLayout;
    daysIndent->addSpacing(20);
    daysIndent->addLayout(days);
    daysIndent->addStretch(1);
    grid->addLayout(daysIndent, 1, 0, 1, 2);

    auto* regenerate = radio(QStringLiteral("Re&generate new task"), RecurrenceTag::WeeklyRegenerate, choices);
    auto* number = numberEdit(QStringLiteral("WeeklyRegenerate"));
    bindNumber(number, QStringLiteral("Interval"), RecurrenceTag::WeeklyRegenerateNumber);
    auto* text = label(QStringLiteral("week(s) after each task is completed"));
    grid->addWidget(regenerate, 2, 0);
    grid->addLayout(row({number, text, nullptr}), 2, 1);
    m_taskOnly << regenerate << number << text;
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmRecurrencePattern::buildMonthlyPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    auto* choices = new QButtonGroup(this);

    auto* day = numberEdit(QStringLiteral("MonthlyDay"));
    // The day and interval edits here use kNoHandler, so typing reaches changed with that tag. The
    // switch ignores it and passes it to ControlClick.
    bindNumber(day, QStringLiteral("DayOfMonth"), kNoHandler);
    auto* dayInterval = numberEdit(QStringLiteral("MonthlyDayInterval"));
    bindNumber(dayInterval, QStringLiteral("Interval"), kNoHandler);
    grid->addWidget(radio(QStringLiteral("D&ay"), RecurrenceTag::MonthlyDay, choices), 0, 0);
    grid->addLayout(row({day, label(QStringLiteral("of every")), dayInterval, label(QStringLiteral("month(s)")),
                         nullptr}),
                    0, 1);

    m_monthlyInstance = list(RecurrenceInstanceTexts(), RecurrenceTag::MonthlyInstance);
    m_monthlyDayKind = list(RecurrenceDayKindTexts(), RecurrenceTag::MonthlyDayKind);
    // activated fires only on a user choice, so this handler needs no m_updating check. The bound
    // "Instance" value is 1-based, so the first item stores "1".
    connect(m_monthlyInstance, &QComboBox::activated, this, [this](int index) {
        m_editor.setBoundText(QStringLiteral("Instance"), QString::number(index + 1));
        changed(RecurrenceTag::MonthlyInstance);
    });
    connect(m_monthlyDayKind, &QComboBox::activated, this, [this](int index) {
        m_editor.controls().monthlyDayKind = index;
        changed(RecurrenceTag::MonthlyDayKind);
    });
    auto* theInterval = numberEdit(QStringLiteral("MonthlyTheInterval"));
    bindNumber(theInterval, QStringLiteral("Interval"), kNoHandler);
    grid->addWidget(radio(QStringLiteral("Th&e"), RecurrenceTag::MonthlyThe, choices), 1, 0);
    grid->addLayout(row({m_monthlyInstance, m_monthlyDayKind, label(QStringLiteral("of every")), theInterval,
                         label(QStringLiteral("month(s)")), nullptr}),
                    1, 1);

    auto* regenerate = radio(QStringLiteral("Re&generate new task"), RecurrenceTag::MonthlyRegenerate, choices);
    auto* number = numberEdit(QStringLiteral("MonthlyRegenerate"));
    bindNumber(number, QStringLiteral("Interval"), kNoHandler);
    auto* text = label(QStringLiteral("month(s) after each task is completed "));
    grid->addWidget(regenerate, 2, 0);
    grid->addLayout(row({number, text, nullptr}), 2, 1);
    m_taskOnly << regenerate << number << text;
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmRecurrencePattern::buildYearlyPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    auto* choices = new QButtonGroup(this);
    const QStringList months = RecurrenceMonthTexts(true);

    // Both month combos write the one "MonthOfYear" field, so refreshControls shows the same month
    // in each. "Instance" is also shared with the monthly page.
    m_yearlyEveryMonth = list(months, RecurrenceTag::YearlyEveryMonth);
    auto* day = numberEdit(QStringLiteral("YearlyDay"));
    bindNumber(day, QStringLiteral("DayOfMonth"), kNoHandler);
    grid->addWidget(radio(QStringLiteral("Every"), RecurrenceTag::YearlyEvery, choices), 0, 0);
    grid->addLayout(row({m_yearlyEveryMonth, day, nullptr}), 0, 1);

    m_yearlyInstance = list(RecurrenceInstanceTexts(), RecurrenceTag::YearlyInstance);
    m_yearlyDayKind = list(RecurrenceDayKindTexts(), RecurrenceTag::YearlyDayKind);
    m_yearlyTheMonth = list(months, RecurrenceTag::YearlyTheMonth);
    // This builds one handler per month combo, differing only in the tag passed to changed.
    const auto monthChosen = [this](int tag) {
        return [this, tag](int index) {
            m_editor.setBoundText(QStringLiteral("MonthOfYear"), QString::number(index + 1));
            changed(tag);
        };
    };
    connect(m_yearlyEveryMonth, &QComboBox::activated, this, monthChosen(RecurrenceTag::YearlyEveryMonth));
    connect(m_yearlyTheMonth, &QComboBox::activated, this, monthChosen(RecurrenceTag::YearlyTheMonth));
    connect(m_yearlyInstance, &QComboBox::activated, this, [this](int index) {
        m_editor.setBoundText(QStringLiteral("Instance"), QString::number(index + 1));
        changed(RecurrenceTag::YearlyInstance);
    });
    connect(m_yearlyDayKind, &QComboBox::activated, this, [this](int index) {
        m_editor.controls().yearlyDayKind = index;
        changed(RecurrenceTag::YearlyDayKind);
    });
    grid->addWidget(radio(QStringLiteral("The"), RecurrenceTag::YearlyThe, choices), 1, 0);
    grid->addLayout(row({m_yearlyInstance, m_yearlyDayKind, label(QStringLiteral("of")), m_yearlyTheMonth, nullptr}),
                    1, 1);

    auto* regenerate = radio(QStringLiteral("Re&generate new task"), RecurrenceTag::YearlyRegenerate, choices);
    auto* number = numberEdit(QStringLiteral("YearlyRegenerate"));
    bindNumber(number, QStringLiteral("Interval"), kNoHandler);
    auto* text = label(QStringLiteral("year(s) after each task is completed"));
    grid->addWidget(regenerate, 2, 0);
    grid->addLayout(row({number, text, nullptr}), 2, 1);
    m_taskOnly << regenerate << number << text;
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmRecurrencePattern::buildRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Range of the recurrence "));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto picker = [] {
        auto* edit = new QDateEdit;
        edit->setDisplayFormat(kDateFormat);
        edit->setCalendarPopup(true);
        edit->setMinimumWidth(140);
        return edit;
    };
    m_startPicker = picker();
    m_endPicker = picker();
    // dateChanged also fires on the programmatic setDate in refreshControls, hence the guard. The
    // picker goes straight to the editor and then refreshes, without passing through changed.
    connect(m_startPicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_updating)
            return;
        m_editor.StartPickerChanged(DateTime::fromDate(date));
        refreshControls();
    });
    connect(m_endPicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (m_updating)
            return;
        m_editor.EndPickerChanged(DateTime::fromDate(date));
        refreshControls();
    });

    auto* ranges = new QButtonGroup(this);
    m_occurrences = numberEdit(QStringLiteral("Occurrences"));
    bindNumber(m_occurrences, QStringLiteral("Occurrences"), RecurrenceTag::OccurrencesNumber);
    grid->addWidget(label(QStringLiteral("&Start:"), m_startPicker), 0, 0);
    grid->addWidget(m_startPicker, 0, 1);
    grid->setColumnMinimumWidth(2, 24);
    grid->addWidget(radio(QStringLiteral("N&o end date"), RecurrenceTag::RangeNoEnd, ranges), 0, 3);
    grid->addWidget(radio(QStringLiteral("End &after:"), RecurrenceTag::RangeEndAfter, ranges), 1, 3);
    grid->addLayout(row({m_occurrences, label(QStringLiteral("occurrences")), nullptr}), 1, 4);
    grid->addWidget(radio(QStringLiteral("End &by:"), RecurrenceTag::RangeEndBy, ranges), 2, 3);
    grid->addWidget(m_endPicker, 2, 4);
    grid->setColumnStretch(5, 1);
    return group;
}

// The kind and range radio tags are mapped into the controls before the editor sees the click; all
// other tags pass through unchanged. The guard stops signals raised during a refresh from
// re-entering.
void TFrmRecurrencePattern::changed(int tag)
{
    if (m_updating)
        return;
    RecurrenceControls& c = m_editor.controls();
    using namespace RecurrenceTag;
    switch (tag) {
    case Daily: c.kind = RecurrenceKind::Daily; break;
    case Weekly: c.kind = RecurrenceKind::Weekly; break;
    case Monthly: c.kind = RecurrenceKind::Monthly; break;
    case Yearly: c.kind = RecurrenceKind::Yearly; break;
    case RangeNoEnd: c.range = RangeChoice::NoEndDate; break;
    case RangeEndAfter: c.range = RangeChoice::EndAfter; break;
    case RangeEndBy: c.range = RangeChoice::EndBy; break;
    default: break;
    }
    m_editor.ControlClick(tag);
    refreshControls();
}

// An unfocused edit is always overwritten. A focused edit is kept when its text does not parse (""
// or "-"), or when it already shows the same number. For example, a focused "05" with new text "5"
// parses to 5, matches, and stays as typed.
void TFrmRecurrencePattern::setText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    bool ok = false;
    const int shown = edit->text().trimmed().toInt(&ok);
    // A number being typed ("-", "") is left alone while its edit has focus.
    if (edit->hasFocus() && (!ok || QString::number(shown) == text))
        return;
    edit->setText(text);
}

void TFrmRecurrencePattern::refreshControls()
{
    // While this is set, every signal the updates below raise is ignored by the handlers.
    m_updating = true;
    const RecurrenceControls& c = m_editor.controls();
    const auto check = [this](int tag, bool on) {
        if (auto* button = qobject_cast<QAbstractButton*>(control(tag)))
            button->setChecked(on);
    };
    using namespace RecurrenceTag;
    check(Daily, c.kind == RecurrenceKind::Daily);
    check(Weekly, c.kind == RecurrenceKind::Weekly);
    check(Monthly, c.kind == RecurrenceKind::Monthly);
    check(Yearly, c.kind == RecurrenceKind::Yearly);
    // The page index relies on RecurrenceKind's values being 0 to 3 in the order the daily,
    // weekly, monthly and yearly pages were added.
    m_pages->setCurrentIndex(int(c.kind));

    check(DailyEvery, c.dailyChoice == 0);
    check(DailyWeekday, c.dailyChoice == 1);
    check(DailyRegenerate, c.dailyChoice == 2);
    setText(m_dailyEvery, c.dailyEveryText);
    setText(m_dailyRegenerate, c.dailyRegenerateText);

    check(WeeklyRecur, c.weeklyChoice == 0);
    check(WeeklyRegenerate, c.weeklyChoice == 1);
    for (int weekday = 0; weekday < 7; ++weekday)
        m_weekdays[weekday]->setChecked(c.weekdayBoxes & (1 << weekday));

    check(MonthlyDay, c.monthlyChoice == 0);
    check(MonthlyThe, c.monthlyChoice == 1);
    check(MonthlyRegenerate, c.monthlyChoice == 2);
    // Bound numbers are 1-based while combo indexes are 0-based. An "Instance" of 3 selects index
    // 2, and an unset 0 gives -1, which shows blank.
    const int instance = m_editor.boundNumber(QStringLiteral("Instance")) - 1;
    const int month = m_editor.boundNumber(QStringLiteral("MonthOfYear")) - 1;
    setIndex(m_monthlyInstance, instance);
    setIndex(m_monthlyDayKind, c.monthlyDayKind);

    check(YearlyEvery, c.yearlyChoice == 0);
    check(YearlyThe, c.yearlyChoice == 1);
    check(YearlyRegenerate, c.yearlyChoice == 2);
    setIndex(m_yearlyEveryMonth, month);
    setIndex(m_yearlyTheMonth, month);
    setIndex(m_yearlyInstance, instance);
    setIndex(m_yearlyDayKind, c.yearlyDayKind);

    // Every edit made through bindNumber is refreshed from its field, which keeps all edits
    // sharing "Interval" in step.
    for (auto it = m_boundField.cbegin(); it != m_boundField.cend(); ++it)
        setText(it.key(), m_editor.boundText(it.value()));

    check(RangeNoEnd, c.range == RangeChoice::NoEndDate);
    check(RangeEndAfter, c.range == RangeChoice::EndAfter);
    check(RangeEndBy, c.range == RangeChoice::EndBy);
    m_startPicker->setDate(c.startPicker.date());
    m_endPicker->setDate(c.endPicker.date());

    // The start list is always rebuilt from the plain time list, while the end and duration items
    // come from the editor's controls.
    setCombo(m_startTime, RecurrenceTimeList(DateTime()), c.startTimeText);
    setCombo(m_endTime, c.endTimes, c.endTimeText);
    setCombo(m_duration, c.durations, c.durationText);
    m_updating = false;
}

void TFrmRecurrencePattern::ShowPattern()
{
    // The editor must load before the caption and controls are read from it. adjustSize then fits
    // the dialog to the groups left visible.
    m_editor.Show();
    setWindowTitle(m_editor.caption());
    refreshControls();
    adjustSize();
}

void TFrmRecurrencePattern::ActionOkExecute()
{
    // Edits hand their text over when they lose the focus.
    m_ok->setFocus();
    const bool closes = m_editor.Ok();
    // The refresh runs even when the dialog stays open, so any values the editor changed in Ok are
    // shown.
    refreshControls();
    if (closes)
        accept();
}

void TFrmRecurrencePattern::ActionRemoveExecute()
{
    // The dialog closes only when the editor reports that the removal went through.
    if (m_editor.Remove())
        accept();
}

void TFrmRecurrencePattern::ActionApplyExecute()
{
    // Apply makes the editor prepare the values and shows the result; the dialog stays open.
    m_editor.Prepare();
    refreshControls();
}

void TFrmRecurrencePattern::reject()
{
    // The Cancel button, Esc and closing the window all come through here, so the editor is told
    // of every cancel.
    m_editor.Cancel();
    QDialog::reject();
}

void TFrmRecurrencePattern::setRunHook(std::function<void(TFrmRecurrencePattern&)> hook)
{
    // The hook is static and applies to every dialog that runs after it is set.
    hookSlot() = std::move(hook);
}

const std::function<void(TFrmRecurrencePattern&)>& TFrmRecurrencePattern::runHook()
{
    return hookSlot();
}

} // namespace velmora
