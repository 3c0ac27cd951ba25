#pragma once
// The calendar as printed pages: a day with its time ruler (resources as
// columns), weeks as columns of days, months as a grid of weeks, a year as
// twelve small months. Nothing is cut off: text that does not fit shrinks,
// a day too full says "+N more", and whatever a page could not show in full
// follows on a continuation page.

#include "components/printable.h"
#include "components/scheduler/scheduler_types.h"

#include <QDate>

#include <functional>
#include <vector>

namespace velmora {

class SchedulerEventStore;

class SchedulerPrintout : public Printable {
public:
    // Events of resources not listed are left out; those without a resource
    // (0) always print, and an empty list prints every resource. Several
    // listed resources print side by side in the day layout. TimeGrid prints
    // as Week, WorkWeek as the week's days from firstDay to lastDay.
    // firstDayOfWeek: 1 Sunday .. 7 Saturday.
    SchedulerPrintout(const SchedulerEventStore& store, std::vector<SchedulerResource> resources,
        SchedulerViewKind view, QDate firstDay, QDate lastDay, int firstDayOfWeek = 1, bool isoWeekNumbers = false,
        std::function<bool(const SchedulerEvent&)> isComplete = {});

    void printPages(QPrinter* printer, const QString& reportTitle) override;
    // Pages of the last print.
    int pageCount() const { return m_pageCount; }

    // The period a page shows, as its heading reads: "January 2027",
    // "Week 2, 11–17 January 2027" (the ISO number with week numbers on),
    // "Tuesday, 5 January 2027", "2027".
    static QString MonthTitle(QDate month);
    static QString WeekTitle(QDate first, QDate last, bool isoWeekNumbers);
    static QString DayTitle(QDate day);

private:
    const SchedulerEventStore& m_store;
    std::vector<SchedulerResource> m_resources;
    SchedulerViewKind m_view;
    QDate m_firstDay;
    QDate m_lastDay;
    int m_firstDayOfWeek;
    bool m_weekNumbers;
    std::function<bool(const SchedulerEvent&)> m_isComplete;
    int m_pageCount = 0;
};

} // namespace velmora
