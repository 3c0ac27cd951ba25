/*
 * Edits one row of the holidays query in a modal dialog. Name and the recurrence fields are tied
 * to the row by FieldLink objects, while the region, the chosen line and the one-off date are read
 * from the widgets and written at Ok. Prepare(mode) must run before each showing: with kNewMode it
 * inserts and posts a row at once and keeps its key; otherwise it puts the current row in edit and
 * fills unused or null fields. Ok checks Name and DayOfMonth, writes the derived fields and posts.
 * Cancel, Escape and the close box delete the new row or drop the edit.
 */
#include "velmora/lists/frm_holiday_entry.h"

#include "components/field_link.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "foundation/clock.h"
#include "foundation/code_names.h"
#include "foundation/message_boxes.h"
#include "foundation/wait_cursor.h"
#include "velmora/lists/holiday_date.h"
#include "velmora/lists/reference_entry_page.h"
#include "velmora/lists/value_list_combo.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace velmora {

namespace {

constexpr int kNewMode = 2;
constexpr int kNameHelp = 20410;
constexpr int kRegionHelp = 20411;
constexpr int kOkHelp = 20412;
constexpr int kCancelHelp = 20413;

// Each weekday is one bit, Sunday lowest, so this combo writes a single bit into WeekMask.
const ValueList& weekdaysSundayFirst()
{
    static const ValueList list{{QStringLiteral("Sunday"), 1},    {QStringLiteral("Monday"), 2},
                                {QStringLiteral("Tuesday"), 4},   {QStringLiteral("Wednesday"), 8},
                                {QStringLiteral("Thursday"), 16}, {QStringLiteral("Friday"), 32},
                                {QStringLiteral("Saturday"), 64}};
    return list;
}

} // namespace

TFrmHolidayEntry::TFrmHolidayEntry(TDMVelmora& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_holidays(dm.qryHolidays())
{
    setObjectName(QStringLiteral("FrmHolidayEntry"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);

    auto* top = new QWidget(this);
    QFormLayout* form = MakeEntryForm(top);
    form->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit(top);
    m_name->setObjectName(QStringLiteral("Name"));
    m_name->setProperty("helpContext", kNameHelp);
    new FieldLink(m_holidays, QStringLiteral("Name"), m_name);
    form->addRow(tr("Name:"), m_name);
    m_region = new QComboBox(top);
    m_region->setObjectName(QStringLiteral("Region"));
    m_region->setEditable(true);
    m_region->setInsertPolicy(QComboBox::NoInsert);
    m_region->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_region->setProperty("helpContext", kRegionHelp);
    form->addRow(tr("Region:"), m_region);
    layout->addWidget(top);
    layout->addWidget(buildRecurrenceGroup());
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Ok"));
    ok->setDefault(true);
    ok->setProperty("helpContext", kOkHelp);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setProperty("helpContext", kCancelHelp);
    connect(ok, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ActionOkExecute(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { RunReportingErrors(this, [this] { ActionCancelExecute(); }); });
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

QWidget* TFrmHolidayEntry::buildRecurrenceGroup()
{
    auto* group = new QGroupBox(tr(" Recurrence Pattern "), this);
    group->setObjectName(QStringLiteral("RecurrencePattern"));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    auto bind = [this](QWidget* editor, const char* field) {
        new FieldLink(m_holidays, QLatin1String(field), editor);
    };

    m_every = new QRadioButton(tr("Every"), group);
    m_every->setObjectName(QStringLiteral("Every"));
    m_everyMonth = ValueListCombo(MonthNameValues(), {}, 12);
    m_everyMonth->setObjectName(QStringLiteral("EveryMonth"));
    bind(m_everyMonth, "MonthOfYear");
    m_day = new QLineEdit(group);
    m_day->setObjectName(QStringLiteral("DayOfMonth"));
    m_day->setMaxLength(2);
    // The validator allows 0 to 99 in two digits; the 1 to 31 range is checked only at Ok.
    m_day->setValidator(new QIntValidator(0, 99, m_day));
    m_day->setFixedWidth(m_day->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    bind(m_day, "DayOfMonth");
    grid->addWidget(m_every, 0, 0);
    grid->addWidget(m_everyMonth, 0, 1);
    grid->addWidget(m_day, 0, 2, Qt::AlignLeft);

    m_the = new QRadioButton(tr("The"), group);
    m_the->setObjectName(QStringLiteral("The"));
    m_instance = ValueListCombo(WeekNumberValues());
    m_instance->setObjectName(QStringLiteral("Instance"));
    bind(m_instance, "Instance");
    m_weekday = ValueListCombo(weekdaysSundayFirst());
    m_weekday->setObjectName(QStringLiteral("WeekMask"));
    bind(m_weekday, "WeekMask");
    // This second combo binds MonthOfYear too, so the Every and The lines share one month value.
    m_theMonth = ValueListCombo(MonthNameValues(), {}, 12);
    m_theMonth->setObjectName(QStringLiteral("TheMonth"));
    bind(m_theMonth, "MonthOfYear");
    grid->addWidget(m_the, 1, 0);
    grid->addWidget(m_instance, 1, 1);
    grid->addWidget(m_weekday, 1, 2);
    grid->addWidget(new QLabel(tr("of"), group), 1, 3);
    grid->addWidget(m_theMonth, 1, 4);

    m_onDate = new QRadioButton(tr("Once on"), group);
    m_onDate->setObjectName(QStringLiteral("OnDate"));
    // The date edit has no FieldLink; HolidayDate is written from chosenDate at Ok.
    m_date = new QDateEdit(group);
    m_date->setObjectName(QStringLiteral("HolidayDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("ddd M/d/yyyy"));
    grid->addWidget(m_onDate, 2, 0);
    grid->addWidget(m_date, 2, 1, 1, 2);
    grid->setColumnStretch(5, 1);

    // The three buttons share the group as parent and so are exclusive. Each toggle, on or off,
    // recomputes which editors are enabled.
    for (QRadioButton* choice : {m_every, m_the, m_onDate})
        connect(choice, &QRadioButton::toggled, this, &TFrmHolidayEntry::updateChoiceEditors);
    return group;
}

// Only the chosen line's editors take input; the others keep their values
// for when the user comes back to them.
void TFrmHolidayEntry::updateChoiceEditors()
{
    m_everyMonth->setEnabled(m_every->isChecked());
    m_day->setEnabled(m_every->isChecked());
    for (QWidget* editor : {static_cast<QWidget*>(m_instance), static_cast<QWidget*>(m_weekday),
                            static_cast<QWidget*>(m_theMonth)})
        editor->setEnabled(m_the->isChecked());
    m_date->setEnabled(m_onDate->isChecked());
}

// Each write first puts the row in edit state, so it also works after the row has been posted.
void TFrmHolidayEntry::setField(const char* name, const QVariant& value)
{
    if (!m_holidays->isEditing())
        m_holidays->edit();
    m_holidays->fieldByName(QLatin1String(name)).setValue(value);
}

void TFrmHolidayEntry::Prepare(int mode)
{
    m_mode = mode;
    // Zero means no new row is owned, which deleteNewRow checks before deleting.
    m_newKey = 0;
    setWindowTitle(EntryCaption(QStringLiteral("Holiday"), mode));
    // Regions are reloaded on every Prepare; an inactive regions query leaves the combo empty.
    m_region->clear();
    DataSet* regions = m_dm.qryRegions();
    if (IsDataSetActive(regions)) {
        for (int position = 0; position < regions->recordCount(); ++position)
            m_region->addItem(regions->valueAt(position, regions->fieldByName(QStringLiteral("Name")).index()).toString());
    }
    m_date->setDate(today().date());

    if (mode == kNewMode) {
        m_holidays->checkBrowseMode();
        // The new row is posted at once so that it has a HolidayID. The key is kept only when the
        // post succeeds, and Cancel or a refused save deletes the row by that key.
        m_holidays->insert();
        if (PostEdition(m_holidays))
            m_newKey = m_holidays->fieldByName(QStringLiteral("HolidayID")).asInteger();
        m_every->setChecked(true);
    } else {
        m_holidays->edit();
        const int type = int(m_holidays->fieldByName(QStringLiteral("HolidayType")).asInteger());
        // Types 1, 2 and 3 are the Every, The and Once lines, the same numbers Ok writes. Fields
        // of the lines not in use get fixed values. DayOfMonth is set to 1 on The and Once because
        // Ok checks it whatever line is chosen. For example, a The holiday stored with DayOfMonth
        // 15 comes back as 1.
        if (type == 2) {
            m_the->setChecked(true);
            setField("DayOfMonth", 1);
        } else if (type == 3) {
            m_onDate->setChecked(true);
            const Field& date = m_holidays->fieldByName(QStringLiteral("HolidayDate"));
            if (!date.isNull())
                m_date->setDate(date.asDateTime().date());
            setField("Instance", 1);
            setField("WeekMask", 2);
            setField("DayOfMonth", 1);
        } else {
            m_every->setChecked(true);
            setField("Instance", 1);
            setField("WeekMask", 2);
        }
        // A field still null after that, such as MonthOfYear on a row never given one, gets its
        // default here, so the combos and the Ok check start from a value.
        static constexpr std::pair<const char*, int> kUnsetDefaults[] = {
            {"WeekMask", 2}, {"DayOfMonth", 1}, {"Instance", 1}, {"MonthOfYear", 1}};
        for (const auto& [field, value] : kUnsetDefaults)
            if (m_holidays->fieldByName(QLatin1String(field)).isNull())
                setField(field, value);
    }
    m_region->setCurrentText(m_holidays->fieldByName(QStringLiteral("PlaceName")).asString());
    // The links are refreshed after all defaults are written, so the editors show them.
    for (FieldLink* link : findChildren<FieldLink*>())
        link->refresh();
    // Called even when no radio changed, because checking the line an earlier Prepare had already
    // checked fires no toggled.
    updateChoiceEditors();
    m_name->setFocus();
}

QDate TFrmHolidayEntry::chosenDate() const
{
    const int year = today().date().year();
    // The rule comes from the row's fields, but its type comes from the checked line, since
    // HolidayType is written only at Ok.
    HolidayRule rule = HolidayRuleOf(m_holidays);
    if (m_every->isChecked()) {
        // On the Every line, an invalid date for this year falls back to today.
        rule.type = 1;
        const QDate date = HolidayDateInYear(rule, year);
        return date.isValid() ? date : today().date();
    }
    if (m_the->isChecked()) {
        rule.type = 2;
        // On the The line, an invalid date is returned as it is, and Ok then stores a null
        // HolidayDate.
        return HolidayDateInYear(rule, year);
    }
    return m_date->date();
}

bool TFrmHolidayEntry::ActionOkExecute()
{
    // A value typed but not yet left reaches its field first.
    setFocus();
    // A name of only spaces counts as missing.
    if (m_name->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Please input a name in Name box."));
        m_name->setFocus();
        return false;
    }
    const qint64 day = m_holidays->fieldByName(QStringLiteral("DayOfMonth")).asInteger();
    // A null DayOfMonth fails whatever asInteger gave for it; so do 0 and 32.
    if (m_holidays->fieldByName(QStringLiteral("DayOfMonth")).isNull() || day < 1 || day > 31) {
        ShowWarning(QStringLiteral("Please input a valid day."));
        m_day->setFocus();
        return false;
    }
    {
        const WaitCursor wait;
        const int type = m_every->isChecked() ? 1 : m_the->isChecked() ? 2 : 3;
        const QDate date = chosenDate();
        setField("HolidayType", type);
        setField("HolidayDate", date.isValid() ? QVariant::fromValue(DateTime::fromDate(date)) : QVariant());
        const QString region = m_region->currentText().trimmed();
        // Empty region and rule texts are stored as null rather than as empty strings.
        setField("PlaceName", region.isEmpty() ? QVariant() : QVariant(region));
        // The rule text is built after type, date and place are written, so it describes the
        // values being saved.
        const QString rule = TDMVelmora::HolidayRuleText(m_holidays);
        setField("Rule", rule.isEmpty() ? QVariant() : QVariant(rule));
        // A failed post returns false, leaves the dialog open and stores no region.
        if (!PostEdition(m_holidays))
            return false;
        m_holidays->checkBrowseMode();
        storeRegion();
    }
    finish(QDialog::Accepted);
    return true;
}

// A region typed that the list does not know yet becomes one.
void TFrmHolidayEntry::storeRegion()
{
    const QString region = m_region->currentText().trimmed();
    // MatchFixedString compares without case, so typing north when North is listed adds nothing.
    // The combo is not reloaded here, so a new region appears only from the next Prepare.
    if (region.isEmpty() || m_region->findText(region, Qt::MatchFixedString) >= 0)
        return;
    DataSet* regions = m_dm.qryRegions();
    if (!IsDataSetActive(regions))
        return;
    regions->checkBrowseMode();
    regions->insert();
    regions->fieldByName(QStringLiteral("Name")).setValue(region);
    if (PostEdition(regions))
        regions->checkBrowseMode();
}

void TFrmHolidayEntry::deleteNewRow()
{
    // A pending edit is cancelled before the row is looked up by its key and deleted. A key of 0
    // means the insert never posted, so nothing is deleted.
    if (m_holidays->isEditing())
        m_holidays->cancel();
    if (m_newKey != 0 && m_holidays->locate(QStringLiteral("HolidayID"), m_newKey))
        DeleteARecord(m_holidays);
    m_newKey = 0;
}

void TFrmHolidayEntry::ActionCancelExecute()
{
    // In edit mode only the open edit is dropped; values posted earlier stay.
    if (m_mode == kNewMode)
        deleteNewRow();
    else if (m_holidays->isEditing())
        m_holidays->cancel();
    finish(QDialog::Rejected);
}

void TFrmHolidayEntry::finish(int result)
{
    // m_closing lets closeEvent tell a close started here apart from the window's own close.
    m_closing = true;
    done(result);
    m_closing = false;
}

void TFrmHolidayEntry::reject()
{
    // Escape and any other reject go through the Cancel path, so a new row is removed there too.
    RunReportingErrors(this, [this] { ActionCancelExecute(); });
}

void TFrmHolidayEntry::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The window's own close: a new holiday is kept only when the user
    // says so; an edited one is left as it is.
    event->ignore();
    // The event stays ignored and the dialog closes only through finish. If the user answers yes
    // but Ok's checks or its post fail, the dialog stays open.
    RunReportingErrors(this, [this] {
        if (m_mode != kNewMode) {
            finish(QDialog::Rejected);
            return;
        }
        if (AskConfirm(QStringLiteral("Do you want to save edition?"))) {
            ActionOkExecute();
            return;
        }
        deleteNewRow();
        finish(QDialog::Rejected);
    });
}

} // namespace velmora
