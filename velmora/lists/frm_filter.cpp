/*
 * Edits the calendar's filter settings. The constructor reads them with ReadCalendarFilter into a
 * check box and three radio buttons. Ok writes them with WriteCalendarFilter and then messages the
 * window named Calendar. The radio choices are enabled only while the filter is applied, but their
 * state is written either way. The Preferences page holds only a heading.
 */
#include "velmora/lists/frm_filter.h"

#include "foundation/help.h"
#include "foundation/window_messages.h"
#include "velmora/lists/calendar_filter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int WM_CalendarOptionsChanged = 2188;

} // namespace

TFrmFilter::TFrmFilter(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Filter"));
    setModal(true);

    auto* pages = new QTabWidget(this);
    auto* calendarPage = new QWidget(pages);
    auto* filterGroup = new QGroupBox(QStringLiteral("Calendar Filter"), calendarPage);
    m_applyFilter = new QCheckBox(QStringLiteral("Apply filter"), filterGroup);
    m_applyFilter->setToolTip(QStringLiteral("Apply filter to calendar"));
    m_choices = new QGroupBox(QStringLiteral("Apply Filter"), filterGroup);
    const QString captions[] = {QStringLiteral("Display all events"), QStringLiteral("Do not display private events"),
                                QStringLiteral("Display private events only")};
    auto* choiceLayout = new QVBoxLayout(m_choices);
    // A button's index is the stored filterPrivate value, in the order of the captions.
    for (int i = 0; i < 3; ++i) {
        m_choiceButtons[i] = new QRadioButton(captions[i], m_choices);
        choiceLayout->addWidget(m_choiceButtons[i]);
    }
    // Sharing m_choices as parent makes the three buttons exclusive, and this one starts checked.
    m_choiceButtons[kDisplayAllEvents]->setChecked(true);
    auto* filterLayout = new QVBoxLayout(filterGroup);
    filterLayout->addWidget(m_applyFilter);
    filterLayout->addWidget(m_choices);
    auto* calendarLayout = new QVBoxLayout(calendarPage);
    calendarLayout->addWidget(filterGroup);
    calendarLayout->addStretch();
    pages->addTab(calendarPage, QStringLiteral("Calendar"));

    auto* preferencesPage = new QWidget(pages);
    auto* preferencesLayout = new QVBoxLayout(preferencesPage);
    auto* heading = new QLabel(QStringLiteral("<b>Preferences</b>"), preferencesPage);
    preferencesLayout->addWidget(heading);
    preferencesLayout->addStretch();
    pages->addTab(preferencesPage, QStringLiteral("Preferences"));

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    const CalendarFilter filter = ReadCalendarFilter();
    m_applyFilter->setChecked(filter.applyFilter);
    // A stored value outside 0 to 2 keeps the default choice at kDisplayAllEvents.
    if (filter.filterPrivate >= 0 && filter.filterPrivate < 3)
        m_choiceButtons[filter.filterPrivate]->setChecked(true);
    // clicked fires only for user clicks, not for setChecked, so the starting enabled state is set
    // here by hand.
    m_choices->setEnabled(m_applyFilter->isChecked());

    connect(m_applyFilter, &QCheckBox::clicked, this, [this] { m_choices->setEnabled(m_applyFilter->isChecked()); });
    connect(m_ok, &QPushButton::clicked, this, &TFrmFilter::ActionOkExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this,
            [] { ShowHelpFile(QStringLiteral("Velmora Agent\\CalendarFilter.htm")); });
}

void TFrmFilter::ActionOkExecute()
{
    CalendarFilter filter;
    filter.applyFilter = m_applyFilter->isChecked();
    // One button starts checked and exclusive buttons cannot all be cleared by the user, so the
    // loop records the single checked index.
    for (int i = 0; i < 3; ++i) {
        if (m_choiceButtons[i]->isChecked())
            filter.filterPrivate = i;
    }
    WriteCalendarFilter(filter); // a failure is logged there; the dialog still closes
    // Sent after the write, so a receiver that reads the settings on this message sees the new
    // ones.
    SendMessageToWindow(QStringLiteral("Calendar"), WM_CalendarOptionsChanged, 0, 0);
    accept();
}

} // namespace velmora
