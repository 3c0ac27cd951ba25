/*
 * Switches the work area between pages and routes messages to the list window on the active page.
 * ShowPage hides the old list window and shows or creates the new one. RefreshControlsStatus then
 * fits the status caption, tool bars and view actions to the page. A list window is made on its
 * first showing, by a registered factory or as a caption label that stands in for it.
 * OpenStartPage picks the calendar or the stored appointment view, and stepPage moves by position
 * in the work area.
 */
#include "velmora/shell/frm_velmora.h"

#include "foundation/comm_settings.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "velmora/shell/frm_velmora_names.h"
#include "velmora/shell/list_window_registry.h"

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QToolBar>

namespace velmora {

using namespace frm_velmora;

namespace {

MainAction appointmentViewOfStoredView(int view)
{
    // Maps a stored view number to its action: 14 gives AnnualEvents, while 10, 11 or any number
    // without a case gives AllAppointments.
    switch (view) {
    case 12: return MainAction::ActiveAppointments;
    case 13: return MainAction::Events;
    case 14: return MainAction::AnnualEvents;
    case 15: return MainAction::RecurringAppointments;
    case 16: return MainAction::ByCatogory;
    default: return MainAction::AllAppointments;
    }
}

} // namespace

// --- pages ------------------------------------------------------------------

WorkPage TFrmVelmora::activePage() const
{
    // An index for which pageAt has no page counts as Setting.
    return pageAt(m_workArea->currentIndex()).value_or(WorkPage::Setting);
}

void TFrmVelmora::ShowPage(WorkPage page)
{
    const QString label = QStringLiteral("Show Form: ") + pageCaption(page);
    // Timing starts and ends under the same label, so the two log entries match.
    StartTiming(label);
    const WorkPage active = activePage();
    // The old list window is hidden only when the page really changes.
    if (active != page) {
        if (QWidget* old = listWindow(active))
            old->hide();
    }
    // An existing window is shown again; a missing one is made, except on Setting, which never
    // gets one.
    if (QWidget* window = listWindow(page))
        window->show();
    else if (page != WorkPage::Setting)
        CreateListWindow(page);
    m_workArea->setCurrentIndex(pageIndex(page));
    RefreshControlsStatus();
    LogElapsed(label);
}

void TFrmVelmora::CreateListWindow(WorkPage page)
{
    const QString className = listWindowClassName(page);
    log(QStringLiteral("-------------ShowFormClass: ") + className + QStringLiteral("-------------"));
    QWidget* host = m_pages[size_t(pageIndex(page))];
    QWidget* window = nullptr;
    if (const ListWindowFactory factory = FindListWindow(page)) {
        window = factory(host);
    } else {
        // Until the page's list window exists, the page says what it is for.
        auto* placeholder = new QLabel(pageCaption(page), host);
        placeholder->setObjectName(QStringLiteral("Placeholder") + pageName(page));
        placeholder->setAlignment(Qt::AlignCenter);
        QFont font = placeholder->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        placeholder->setFont(font);
        placeholder->setWindowTitle(pageCaption(page));
        window = placeholder;
    }
    // A factory that returns nullptr leaves the page empty and m_listWindows unset for it.
    if (!window)
        return;
    // Becomes a plain child widget of the page, whatever window flags the factory gave it.
    window->setParent(host, Qt::Widget);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    host->layout()->addWidget(window);
    m_listWindows[size_t(pageIndex(page))] = window;
    // A non-empty title replaces the caption kept for the page.
    if (!window->windowTitle().isEmpty())
        m_captions[size_t(pageIndex(page))] = window->windowTitle();
    window->show();
}

void TFrmVelmora::RefreshControlsStatus()
{
    const WorkPage page = activePage();
    m_panels[0]->setText(pageCaption(page));
    // The editor bar is shown on every page, even after DisplayToolbar hid it.
    toolBar(kEditorBar)->setVisible(true);
    toolBar(kCalendarBar)->setVisible(page == WorkPage::Calendar);
    action(MainAction::Properties)->setVisible(page == WorkPage::Tasks || page == WorkPage::Appointments);

    auto showViews = [this](bool tasks, bool appointments, bool currentView) {
        for (MainAction id : kTaskViewActions)
            action(id)->setVisible(tasks);
        for (MainAction id : kAppointmentViewActions)
            action(id)->setVisible(appointments);
        action(MainAction::CurrentView)->setVisible(currentView);
    };
    // Contacts, Resources and Setting fall to default and keep the view actions as the previous
    // page left them.
    switch (page) {
    case WorkPage::Tasks: showViews(true, false, true); break;
    case WorkPage::Appointments:
    case WorkPage::Calendar: showViews(false, true, true); break;
    case WorkPage::Notes:
    case WorkPage::Regions:
    case WorkPage::Locations:
    case WorkPage::Holidays: showViews(false, false, false); break;
    default: break;
    }
    log(QStringLiteral("RefreshControlsStatus is called! ActivePageIndex: ") + QString::number(pageIndex(page)));
}

void TFrmVelmora::OpenStartPage()
{
    const WorkPage active = activePage();
    // Already on the calendar or the appointments: the page stays as it is.
    if (active == WorkPage::Calendar || active == WorkPage::Appointments)
        return;
    QString stored;
    // A failed read leaves stored empty, which leads to the calendar.
    readSettingsBatch(kChannel,
                      mainFormKeyPath(),
                      QStringLiteral("Failed to get information from Registry."),
                      [&](RegistryKey& key) { stored = key.readString(QStringLiteral("CurrentActiveForm")); });
    if (stored == QLatin1String("Appointments")) {
        // Triggers the view's action as if it had been chosen, so stored view 13 triggers Events.
        action(appointmentViewOfStoredView(ReadFormCurrentView(kAppointmentFormKey)))->trigger();
        return;
    }
    // "Calendar", nothing stored, or a name no page has: the calendar.
    ShowPage(WorkPage::Calendar);
}

void TFrmVelmora::ForwardToActivePage(int message, qint64 wParam)
{
    // Sent to the window whose title is the active page's caption, with lParam always 0.
    SendMessageToWindow(pageCaption(activePage()), message, wParam, 0);
}

void TFrmVelmora::showViewPage(WorkPage page, MainAction view)
{
    // The page is shown only when it is not already active, then the view's message, if it has
    // one, is forwarded.
    if (activePage() != page)
        ShowPage(page);
    if (const int message = forwardedMessage(view))
        ForwardToActivePage(message);
}

void TFrmVelmora::stepPage(int step)
{
    // Moves by stack position: from index 2, a step of -1 asks for index 1. When pageAt gives no
    // page, the window only refreshes its controls.
    if (const auto page = pageAt(m_workArea->currentIndex() + step))
        ShowPage(*page);
    else
        RefreshControlsStatus();
}

} // namespace velmora
