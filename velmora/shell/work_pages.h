#pragma once
// The main window's work-area pages, in their fixed order, and the captions
// their list windows carry until a list window gives its own.

#include <QString>

#include <array>
#include <optional>

namespace velmora {

enum class WorkPage { Tasks, Calendar, Notes, Contacts, Holidays, Regions, Locations, Resources, Appointments, Setting };

inline constexpr std::array<WorkPage, 10> kWorkPages = {
    WorkPage::Tasks,     WorkPage::Calendar,  WorkPage::Notes,        WorkPage::Contacts, WorkPage::Holidays,
    WorkPage::Regions,   WorkPage::Locations, WorkPage::Resources,    WorkPage::Appointments, WorkPage::Setting};

inline constexpr int pageIndex(WorkPage page) { return static_cast<int>(page); }
std::optional<WorkPage> pageAt(int index);

// "Tasks", "Calendar", ..., "Setting": the page's name and its first caption.
QString pageName(WorkPage page);
// The class of the list window the page holds ("TFrmTasks", ...); empty for "Setting".
QString listWindowClassName(WorkPage page);

} // namespace velmora
