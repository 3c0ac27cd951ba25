/*
 * Builds and runs the options dialog: five tab pages of controls made by small layout helpers,
 * filled from the stored options at construction and read back into one OptionsValues by values().
 * showValues and values() mirror each other field for field, so a new option needs a control and a
 * line in each. The work-week boxes hold no state of their own; m_days does, and the boxes display
 * it in the order the first-day list sets. Enabled states of the color and transparency controls
 * follow their switches through UpdateEnabledStates, and Ok checks the work time, writes, notifies
 * the calendar and main windows and closes.
 */
#include "velmora/shell/frm_options.h"

#include "components/color_box.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"
#include "platform/file_dialogs.h"
#include "velmora/shell/context_help_filter.h"
#include "velmora/shell/work_time_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Message numbers ActionOkExecute sends, one per kind of change, after the options are written.
constexpr int kWmCalendarOptionsChanged = 2188;
constexpr int kWmTransparencyChanged = 2203;
constexpr int kWmGridBackgroundChanged = 2204;

// Help context numbers that setHelpContexts attaches to the work-week controls through
// kHelpContextProperty.
constexpr int kDayBoxesHelp = 20700;
constexpr int kFirstDayHelp = 20701;
constexpr int kFirstWeekHelp = 20702;
constexpr int kStartTimeHelp = 20703;
constexpr int kEndTimeHelp = 20704;

// Captions of the windows ActionOkExecute sends its messages to; the messages are addressed by
// caption.
const QString kCalendarCaption = QStringLiteral("Calendar");
const QString kCenterCaption = QStringLiteral("Velmora Center");

// The grids load any picture Qt reads, so offer the usual ones beside the
// bitmaps the windows have always been given.
const QString kPictureFilter = QStringLiteral("Bitmaps|*.bmp|Pictures|*.bmp;*.png;*.jpg;*.jpeg;*.gif");

// The default picture chooser, used unless setPictureChooser replaces it; only the filter and
// parent are passed, the other dialog settings stay empty.
QString choosePictureFile(QWidget* parent, const QString& filter)
{
    return platform::askOpenFileName({QString(), QString(), filter, parent});
}

// The label's mnemonic, e.g. the "&t" in "Star&t time:", moves the focus to the buddy widget.
QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QComboBox* listBox(const QStringList& items)
{
    auto* box = new QComboBox;
    box->addItems(items);
    // Lists of one page line up whatever their longest entry.
    box->setMinimumWidth(170);
    return box;
}

// Work-time lists also accept typed times; NoInsert keeps a typed value out of the list, so it
// lives only in currentText, which values() and the Ok check read.
QComboBox* timeBox()
{
    QComboBox* box = listBox(workTimeTexts());
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    box->setMinimumWidth(120);
    return box;
}

// A page's groups sit at the top; what is left of the page stays empty.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    return layout;
}

QGridLayout* groupGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    return grid;
}

} // namespace

// The picture chooser starts as the file dialog; everything else is built in the body.
TFrmOptions::TFrmOptions(QWidget* parent) : QDialog(parent), m_choosePicture(&choosePictureFile)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    // Tabs are added in the order of the Page enum, so its values index them in setTabVisible and
    // setCurrentIndex.
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildCalendarPage(), QStringLiteral("Calendar"));
    m_pages->addTab(buildColorPage(), QStringLiteral("Calendar color"));
    m_pages->addTab(buildTransparentPage(), QStringLiteral("Transparent"));
    m_pages->addTab(buildGridPage(), QStringLiteral("Grid"));
    m_pages->addTab(buildPreferencesPage(), QStringLiteral("Preferences"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(m_pages);
    layout->addLayout(buildButtons());

    // Help contexts and stored values need the controls to exist, so they come after every page is
    // built.
    setHelpContexts();
    showValues(ReadOptionsValues());
    // The Preferences page holds only a heading; it stays built but hidden.
    m_pages->setTabVisible(PreferencesPage, false);
    m_pages->setCurrentIndex(CalendarPage);
    // Only a successful Ok sets this, so Cancel, closing the window or an Ok stopped by a warning
    // leaves it false.
    m_confirmed = false;
}

QWidget* TFrmOptions::buildCalendarPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);

    auto* workWeek = new QGroupBox(QStringLiteral("Work W&eek && Work Time"), page);
    QGridLayout* grid = groupGrid(workWeek);
    m_firstDay = listBox(firstDayOfWeekNames());
    grid->addWidget(buddyLabel(QStringLiteral("First day of w&eek:"), m_firstDay), 0, 0);
    grid->addWidget(m_firstDay, 0, 1);
    auto* days = new QHBoxLayout;
    days->setSpacing(10);
    // One box per weekday; their captions and ticks come from m_days in showDayBoxes, not from
    // here.
    for (int box = 0; box < 7; ++box) {
        m_dayBoxes[std::size_t(box)] = new QCheckBox(workWeek);
        days->addWidget(m_dayBoxes[std::size_t(box)]);
        // The box's position is passed on, not a fixed weekday; m_days reads it relative to its
        // first day, the same way label(box) names it.
        connect(m_dayBoxes[std::size_t(box)], &QCheckBox::toggled, this,
                [this, box](bool ticked) { m_days.setTicked(box, ticked); });
    }
    days->addStretch();
    grid->addLayout(days, 1, 1, 1, 2);
    m_firstWeek = listBox({QStringLiteral("Starts on Jan 1"), QStringLiteral("First 4-day week"),
                           QStringLiteral("First full week")});
    grid->addWidget(buddyLabel(QStringLiteral("First wee&k of year:"), m_firstWeek), 2, 0);
    grid->addWidget(m_firstWeek, 2, 1);
    m_startTime = timeBox();
    m_endTime = timeBox();
    // The end follows the start on its line: the two make one span of time.
    auto* times = new QHBoxLayout;
    times->setSpacing(12);
    times->addWidget(m_startTime);
    times->addSpacing(8);
    times->addWidget(buddyLabel(QStringLiteral("E&nd time:"), m_endTime));
    times->addWidget(m_endTime);
    times->addStretch();
    grid->addWidget(buddyLabel(QStringLiteral("Star&t time:"), m_startTime), 3, 0);
    grid->addLayout(times, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addWidget(workWeek);
    // Connected after the list is filled, so filling raises no change; later picks re-label the
    // day boxes through firstDayChanged.
    connect(m_firstDay, &QComboBox::currentIndexChanged, this, &TFrmOptions::firstDayChanged);

    auto* calendar = new QGroupBox(QStringLiteral("Calendar"), page);
    QGridLayout* calendarGrid = groupGrid(calendar);
    m_displayWorkTime = new QCheckBox(QStringLiteral("Display work time only"), calendar);
    m_vertSplitter = new QCheckBox(QStringLiteral("Use vertical splitter"), calendar);
    // The entry index is the stored calendarDefaultView number in both showValues and values(), so
    // the order of these entries carries meaning.
    m_startupView = listBox({QStringLiteral("Last opened view"), QStringLiteral("Day View"),
                             QStringLiteral("Work Days View"), QStringLiteral("Week View"),
                             QStringLiteral("Month View"), QStringLiteral("Year View"),
                             QStringLiteral("Time Grid View")});
    calendarGrid->addWidget(m_displayWorkTime, 0, 0, 1, 3);
    calendarGrid->addWidget(m_vertSplitter, 1, 0, 1, 3);
    calendarGrid->addWidget(buddyLabel(QStringLiteral("Startup:"), m_startupView), 2, 0);
    calendarGrid->addWidget(m_startupView, 2, 1);
    calendarGrid->setColumnStretch(2, 1);
    layout->addWidget(calendar);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::buildColorPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    m_customizeColor = new QCheckBox(QStringLiteral("Customize color to draw"), page);
    layout->addWidget(m_customizeColor);

    m_colorGroup = new QGroupBox(QStringLiteral("Customize color to draw"), page);
    QGridLayout* grid = groupGrid(m_colorGroup);
    grid->setHorizontalSpacing(16);
    // One grid row per gradient element in GradientElement order, the same index gradientRow(),
    // showValues and values() use on m_gradientRows.
    for (int i = 0; i < kGradientElementCount; ++i) {
        const GradientElementNames& names = gradientElementNames(GradientElement(i));
        GradientRow& row = m_gradientRows[std::size_t(i)];
        row.customize = new QCheckBox(QLatin1String(names.caption), m_colorGroup);
        row.horizontal = new QCheckBox(QStringLiteral("Customize Horizontal"), m_colorGroup);
        row.useFrom = new QCheckBox(QStringLiteral("From:"), m_colorGroup);
        row.from = new ColorBox(m_colorGroup);
        row.useTo = new QCheckBox(QStringLiteral("To:"), m_colorGroup);
        row.to = new ColorBox(m_colorGroup);
        grid->addWidget(row.customize, i, 0);
        grid->addWidget(row.horizontal, i, 1);
        grid->addWidget(row.useFrom, i, 2);
        grid->addWidget(row.from, i, 3);
        grid->addWidget(row.useTo, i, 4);
        grid->addWidget(row.to, i, 5);
        // Only switches that decide other controls' enabled state are connected; "horizontal"
        // enables nothing and is left out.
        for (QCheckBox* box : {row.customize, row.useFrom, row.useTo})
            connect(box, &QCheckBox::toggled, this, &TFrmOptions::UpdateEnabledStates);
    }
    grid->setColumnStretch(6, 1);
    connect(m_customizeColor, &QCheckBox::toggled, this, &TFrmOptions::UpdateEnabledStates);
    layout->addWidget(m_colorGroup);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::buildTransparentPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    m_customizeTransparent = new QCheckBox(QStringLiteral("Customize Transparent"), page);
    layout->addWidget(m_customizeTransparent);

    m_transparencyGroup = new QGroupBox(page);
    QGridLayout* grid = groupGrid(m_transparencyGroup);
    m_alphaBlend = new QCheckBox(QStringLiteral("AlphaBlend"), m_transparencyGroup);
    m_alphaValue = new QSpinBox(m_transparencyGroup);
    // The spin box clamps what showValues gives it into 20 to 255, so a stored 10 comes back from
    // values() as 20.
    m_alphaValue->setRange(20, 255);
    m_alphaValue->setValue(20);
    m_alphaValueLabel = buddyLabel(QStringLiteral("AlphaBlend Value:"), m_alphaValue);
    m_transparentColor = new QCheckBox(QStringLiteral("Transparent Color"), m_transparencyGroup);
    m_transparentColorValue = new ColorBox(m_transparencyGroup);
    m_transparentColorLabel = buddyLabel(QStringLiteral("Transparent Color Value:"), m_transparentColorValue);
    // The values sit under their switches, indented, so it reads which
    // switch they belong to.
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(m_alphaBlend, 0, 0, 1, 3);
    grid->addWidget(m_alphaValueLabel, 1, 1);
    grid->addWidget(m_alphaValue, 1, 2);
    grid->addWidget(m_transparentColor, 2, 0, 1, 3);
    grid->addWidget(m_transparentColorLabel, 3, 1);
    grid->addWidget(m_transparentColorValue, 3, 2);
    grid->setColumnStretch(3, 1);
    for (QCheckBox* box : {m_customizeTransparent, m_alphaBlend, m_transparentColor})
        connect(box, &QCheckBox::toggled, this, &TFrmOptions::UpdateEnabledStates);
    layout->addWidget(m_transparencyGroup);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::buildGridPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Background Picture for Grid"), page);
    QGridLayout* grid = groupGrid(group);
    const auto& fields = gridBackgroundFields();
    // One row per entry of gridBackgroundFields; showValues, values() and browseFor address the
    // rows by the same index.
    for (int i = 0; i < int(fields.size()); ++i) {
        GridBackgroundRow& row = m_gridRows[std::size_t(i)];
        row.path = new QLineEdit(group);
        row.path->setMinimumWidth(320);
        row.browse = new QToolButton(group);
        row.browse->setText(QStringLiteral("..."));
        row.browse->setToolTip(QStringLiteral("Browse"));
        grid->addWidget(buddyLabel(QLatin1String(fields[std::size_t(i)].caption), row.path), i, 0);
        grid->addWidget(row.path, i, 1);
        grid->addWidget(row.browse, i, 2);
        // The row index is captured, so each browse button writes into its own path field.
        connect(row.browse, &QToolButton::clicked, this, [this, i] { browseFor(i); });
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TFrmOptions::buildPreferencesPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = pageLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("<b>Preferences</b>"), page));
    layout->addStretch();
    return page;
}

QLayout* TFrmOptions::buildButtons()
{
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &TFrmOptions::ActionOkExecute);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help opens one fixed page of the help file, whichever tab is showing.
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Setting.htm")); });
    return buttons;
}

// Only the work-week controls get help contexts; each of the seven day boxes carries the same one.
void TFrmOptions::setHelpContexts()
{
    for (QCheckBox* box : m_dayBoxes)
        box->setProperty(kHelpContextProperty, kDayBoxesHelp);
    m_firstDay->setProperty(kHelpContextProperty, kFirstDayHelp);
    m_firstWeek->setProperty(kHelpContextProperty, kFirstWeekHelp);
    m_startTime->setProperty(kHelpContextProperty, kStartTimeHelp);
    m_endTime->setProperty(kHelpContextProperty, kEndTimeHelp);
}

// Fills every control from values; the first-day list and the day boxes are filled with their
// signals blocked so m_days is not written halfway.
void TFrmOptions::showValues(const OptionsValues& values)
{
    {
        // Blocked so firstDayChanged does not shift the old m_days before it is rebuilt below.
        const QSignalBlocker blocker(m_firstDay);
        // Matched case-insensitively on the trimmed name; an unknown name falls back to the first
        // entry.
        const int firstDay = m_firstDay->findText(values.firstDayOfWeek.trimmed(), Qt::MatchFixedString);
        m_firstDay->setCurrentIndex(firstDay < 0 ? 0 : firstDay);
    }
    // m_days is rebuilt for the chosen first day before the mask goes in, then shown once.
    m_days = WorkWeekDays(m_firstDay->currentIndex());
    m_days.setMask(values.weekdayMask);
    showDayBoxes();
    // An unknown first-week text gives index -1, leaving no entry selected, and values() then
    // returns empty text for it.
    m_firstWeek->setCurrentIndex(m_firstWeek->findText(values.firstWeekOfYear.trimmed(), Qt::MatchFixedString));
    m_startTime->setCurrentText(values.startTime);
    m_endTime->setCurrentText(values.endTime);

    m_displayWorkTime->setChecked(values.displayWorkTime);
    m_vertSplitter->setChecked(values.vertSplitter);
    const int view = values.calendarDefaultView;
    // A stored view outside the list, e.g. 9 with seven entries, leaves no entry selected, so
    // values() returns -1 for it.
    m_startupView->setCurrentIndex(view >= 0 && view < m_startupView->count() ? view : -1);

    const CenterTransparency& look = values.transparency;
    m_customizeTransparent->setChecked(look.customize);
    m_alphaBlend->setChecked(look.alphaBlend);
    m_alphaValue->setValue(look.alphaValue);
    m_transparentColor->setChecked(look.transparentColor);
    m_transparentColorValue->setColorRef(look.colorValue);

    m_customizeColor->setChecked(values.customizeColorToDraw);
    for (int i = 0; i < kGradientElementCount; ++i) {
        const OptionsGradient& gradient = values.gradients[std::size_t(i)];
        const GradientRow& row = m_gradientRows[std::size_t(i)];
        row.customize->setChecked(gradient.customize);
        row.horizontal->setChecked(gradient.horizontal);
        row.useFrom->setChecked(gradient.useFrom);
        row.useTo->setChecked(gradient.useTo);
        row.from->setColorRef(gradient.from);
        row.to->setColorRef(gradient.to);
    }

    const auto& fields = gridBackgroundFields();
    // Each grid field names an OptionsValues member through a member pointer, so one loop copies
    // every picture path; values() runs the same loop the other way.
    for (std::size_t i = 0; i < fields.size(); ++i)
        m_gridRows[i].path->setText(values.*fields[i].member);
    // Called once more because toggled fires only on a change, so switches whose state stayed the
    // same would not refresh the enabled states.
    UpdateEnabledStates();
}

// Reads the controls back in the order showValues fills them; the weekday mask comes from m_days,
// not from the boxes.
OptionsValues TFrmOptions::values() const
{
    OptionsValues values;
    values.firstDayOfWeek = m_firstDay->currentText();
    values.weekdayMask = m_days.mask();
    values.firstWeekOfYear = m_firstWeek->currentText();
    values.startTime = m_startTime->currentText();
    values.endTime = m_endTime->currentText();

    values.displayWorkTime = m_displayWorkTime->isChecked();
    values.vertSplitter = m_vertSplitter->isChecked();
    values.calendarDefaultView = m_startupView->currentIndex();

    CenterTransparency& look = values.transparency;
    look.customize = m_customizeTransparent->isChecked();
    look.alphaBlend = m_alphaBlend->isChecked();
    look.alphaValue = m_alphaValue->value();
    look.transparentColor = m_transparentColor->isChecked();
    look.colorValue = m_transparentColorValue->colorRef();

    values.customizeColorToDraw = m_customizeColor->isChecked();
    for (int i = 0; i < kGradientElementCount; ++i) {
        OptionsGradient& gradient = values.gradients[std::size_t(i)];
        const GradientRow& row = m_gradientRows[std::size_t(i)];
        gradient.customize = row.customize->isChecked();
        gradient.horizontal = row.horizontal->isChecked();
        gradient.useFrom = row.useFrom->isChecked();
        gradient.useTo = row.useTo->isChecked();
        gradient.from = row.from->colorRef();
        gradient.to = row.to->colorRef();
    }

    const auto& fields = gridBackgroundFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        values.*fields[i].member = m_gridRows[i].path->text();
    return values;
}

// Re-labels and re-ticks all seven boxes from m_days; each box's signal is blocked so setting its
// tick does not call setTicked back into m_days.
void TFrmOptions::showDayBoxes()
{
    for (int box = 0; box < 7; ++box) {
        QCheckBox* check = m_dayBoxes[std::size_t(box)];
        const QSignalBlocker blocker(check);
        check->setText(m_days.label(box));
        check->setChecked(m_days.isTicked(box));
    }
}

// An index of -1, a list with no selection, is treated as the first entry.
void TFrmOptions::firstDayChanged(int index)
{
    m_days.setFirstDay(index < 0 ? 0 : index);
    showDayBoxes();
}

// Recomputed before showing so the first paint matches the switches.
void TFrmOptions::showEvent(QShowEvent* event)
{
    UpdateEnabledStates();
    QDialog::showEvent(event);
}

// A control is enabled only when every switch above it is ticked. E.g. with "Customize color to
// draw" and an element ticked but "From:" unticked, that element's From color box is disabled
// while its To box follows "To:".
void TFrmOptions::UpdateEnabledStates()
{
    const bool colors = m_customizeColor->isChecked();
    m_colorGroup->setEnabled(colors);
    for (const GradientRow& row : m_gradientRows) {
        const bool element = colors && row.customize->isChecked();
        // An element's own switch depends only on the page switch, so it can be ticked to open up
        // the rest of its row.
        row.customize->setEnabled(colors);
        row.horizontal->setEnabled(element);
        row.useFrom->setEnabled(element);
        row.useTo->setEnabled(element);
        row.from->setEnabled(element && row.useFrom->isChecked());
        row.to->setEnabled(element && row.useTo->isChecked());
    }

    const bool transparent = m_customizeTransparent->isChecked();
    m_transparencyGroup->setEnabled(transparent);
    m_alphaBlend->setEnabled(transparent);
    m_transparentColor->setEnabled(transparent);
    // The AlphaBlend value and the transparent color each need both the page switch and their own
    // switch.
    const bool alpha = transparent && m_alphaBlend->isChecked();
    m_alphaValue->setEnabled(alpha);
    m_alphaValueLabel->setEnabled(alpha);
    const bool colorKey = transparent && m_transparentColor->isChecked();
    m_transparentColorValue->setEnabled(colorKey);
    m_transparentColorLabel->setEnabled(colorKey);
}

// A cancelled or empty choice leaves the current path as it was.
void TFrmOptions::browseFor(int gridRow)
{
    const QString chosen = m_choosePicture(this, kPictureFilter);
    if (!chosen.isEmpty())
        m_gridRows[std::size_t(gridRow)].path->setText(chosen);
}

// A non-empty work-time warning keeps the dialog open with nothing written and m_confirmed false.
void TFrmOptions::ActionOkExecute()
{
    const QString warning = workTimeWarning(m_startTime->currentText(), m_endTime->currentText());
    if (!warning.isEmpty()) {
        ShowWarning(warning);
        return;
    }
    // Written before the messages go out, so windows that reread on receipt see the new values.
    WriteOptionsValues(values());
    // The calendar gets one message and the main window two, one for transparency and one for the
    // grid pictures.
    SendMessageToWindow(kCalendarCaption, kWmCalendarOptionsChanged, 0, 0);
    SendMessageToWindow(kCenterCaption, kWmTransparencyChanged, 0, 0);
    SendMessageToWindow(kCenterCaption, kWmGridBackgroundChanged, 0, 0);
    // Set before accept(), so it already holds when the dialog's exec returns.
    m_confirmed = true;
    accept();
}

} // namespace velmora
