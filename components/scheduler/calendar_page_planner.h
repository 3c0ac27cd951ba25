#pragma once
// The printed calendar's periods laid out as pages: a day on its time ruler,
// a week in columns, a month grid, a year of small months. What a page
// cannot show in full goes on a continuation page after it.

#include "components/scheduler/printed_calendar_page.h"
#include "components/scheduler/scheduler_types.h"

#include <QSizeF>

namespace velmora {
class SchedulerEventStore;
}

namespace velmora::calendar_print {

struct Page {
    QString title;
    std::vector<PageItem> items;
};

// An event a page could not show in full, for its continuation page.
struct LeftOver {
    QDate day;
    SchedulerEvent event;
};

// Lays out the pages of the printed periods, continuation pages included.
class CalendarPagePlanner {
public:
    CalendarPagePlanner(const SchedulerEventStore& store, const std::vector<SchedulerResource>& resources,
        int firstDayOfWeek, bool weekNumbers, const std::function<bool(const SchedulerEvent&)>& isComplete,
        const PageStyle& style, QSizeF area)
        : m_store(store)
        , m_resources(resources)
        , m_firstDayOfWeek(firstDayOfWeek)
        , m_weekNumbers(weekNumbers)
        , m_isComplete(isComplete)
        , m_style(style)
        , m_area(area)
    {
    }

    std::vector<Page> pages;

    void planDay(QDate day);
    void planWeek(QDate first, QDate last);
    void planMonth(QDate month, QDate first, QDate last);
    void planYear(int year);

private:
    std::vector<SchedulerEvent> eventsOf(QDate first, QDate last) const;
    static std::vector<SchedulerEvent> eventsOn(const std::vector<SchedulerEvent>& events, QDate day);
    std::optional<qreal> boxTextSize(const QRectF& box, const SchedulerEvent& event) const;
    void planLeftOvers(const QString& title, const std::vector<LeftOver>& leftOvers);

    const SchedulerEventStore& m_store;
    const std::vector<SchedulerResource>& m_resources;
    int m_firstDayOfWeek;
    bool m_weekNumbers;
    const std::function<bool(const SchedulerEvent&)>& m_isComplete;
    const PageStyle& m_style;
    QSizeF m_area; // below the page's heading
};

} // namespace velmora::calendar_print
