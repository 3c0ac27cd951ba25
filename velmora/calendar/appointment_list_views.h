#pragma once
// The appointment list's six views: their codes, captions and the messages
// that choose them, and which appointments each shows.

#include "velmora/lists/item_view_rows.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

class DataSet;

enum class AppointmentView { All = 11, Active = 12, Events = 13, Annual = 14, Recurring = 15, ByCategory = 16 };

struct AppointmentViewInfo {
    AppointmentView view;
    QString caption; // "All Appointments", ...
    int message;     // 2167..2172
};

const QList<AppointmentViewInfo>& AppointmentViews();
const AppointmentViewInfo& AppointmentViewInfoOf(AppointmentView view);
std::optional<AppointmentView> AppointmentViewOfCode(int code);
std::optional<AppointmentView> AppointmentViewOfMessage(int message);

// Walks the appointments in their order and gives the rows the view shows:
// plain items and series masters only, a row per category in By Category.
// The cursor of both datasets is left where the walk ends.
QList<ItemViewRow> AppointmentViewRows(DataSet* appointments, DataSet* patterns, AppointmentView view);

} // namespace velmora
