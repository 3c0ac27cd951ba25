/*
 * Keeps a fixed table of the six appointment list views, each with its numeric code, caption and
 * message number, and looks entries up by view, code or message. AppointmentViewRows walks the
 * datasets through CollectItemViewRows with a filter that first drops occurrence rows and then
 * asks shows whether the view keeps the current row. All lookups read the one static table, so the
 * order of its entries is the order in which views are searched and listed.
 */
#include "velmora/calendar/appointment_list_views.h"

#include "datastore/dataset.h"
#include "datastore/task_completion.h"

namespace velmora {

const QList<AppointmentViewInfo>& AppointmentViews()
{
    // Built once, on the first call, as a function-local static, so the references handed out here
    // and by AppointmentViewInfoOf stay valid for the program's life. The message numbers do not
    // follow the code order: All takes 2172 and Active 2167.
    static const QList<AppointmentViewInfo> views{
        {AppointmentView::All, QStringLiteral("All Appointments"), 2172},
        {AppointmentView::Active, QStringLiteral("Active Appointments"), 2167},
        {AppointmentView::Events, QStringLiteral("Events"), 2168},
        {AppointmentView::Annual, QStringLiteral("Annual Events"), 2169},
        {AppointmentView::Recurring, QStringLiteral("Recurring Appointments"), 2170},
        {AppointmentView::ByCategory, QStringLiteral("By Catogory"), 2171},
    };
    return views;
}

const AppointmentViewInfo& AppointmentViewInfoOf(AppointmentView view)
{
    for (const AppointmentViewInfo& info : AppointmentViews())
        if (info.view == view)
            return info;
    // An unknown view falls back to the first entry, All Appointments, instead of failing.
    return AppointmentViews().front();
}

std::optional<AppointmentView> AppointmentViewOfCode(int code)
{
    for (const AppointmentViewInfo& info : AppointmentViews())
        if (int(info.view) == code)
            return info.view;
    return std::nullopt;
}

std::optional<AppointmentView> AppointmentViewOfMessage(int message)
{
    for (const AppointmentViewInfo& info : AppointmentViews())
        if (info.message == message)
            return info.view;
    return std::nullopt;
}

namespace {

bool boolField(DataSet* data, const char* name)
{
    // A missing column and a null value both read as false, so views that rely on the column show
    // no rows for it.
    const Field* field = data->findField(QLatin1String(name));
    return field && !field->isNull() && field->asBoolean();
}

bool shows(DataSet* appointments, DataSet* patterns, AppointmentView view)
{
    switch (view) {
    case AppointmentView::All:
    // By Category keeps every row here; splitting rows by category is left to CollectItemViewRows,
    // which is told by its third argument.
    case AppointmentView::ByCategory: return true;
    case AppointmentView::Active: return IsAppointmentActive(appointments, patterns);
    case AppointmentView::Events: return boolField(appointments, "IsAllDayEvent");
    case AppointmentView::Annual: return IsYearlyPattern(appointments, patterns);
    case AppointmentView::Recurring: return boolField(appointments, "IsRecurring");
    }
    // Reached only for a value outside the six enumerators, and such a row is hidden.
    return false;
}

} // namespace

QList<ItemViewRow> AppointmentViewRows(DataSet* appointments, DataSet* patterns, AppointmentView view)
{
    return CollectItemViewRows(appointments, patterns, view == AppointmentView::ByCategory, [&] {
        // Occurrence rows stand for a day of their series; the list shows
        // the series once, by its master.
        const qint64 state = appointments->fieldByName(QStringLiteral("RecurrenceState")).asInteger();
        // The state test comes before shows, so occurrence rows (state 2 and up) are never passed
        // to IsAppointmentActive or IsYearlyPattern.
        return (state == 0 || state == 1) && shows(appointments, patterns, view);
    });
}

} // namespace velmora
