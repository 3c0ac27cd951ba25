#pragma once
// The month view: a row per week with optional ISO week numbers, the days of
// the neighbouring months greyed but with their events, events as one-line
// bars (several days in one bar), and "+N more" where a day holds more
// events than fit, which lists them all in a small popup.

#include "components/scheduler/scheduler_view.h"

class QListWidget;

namespace velmora {

class MonthView : public SchedulerView {
    Q_OBJECT
public:
    explicit MonthView(SchedulerControl& control, QWidget* parent = nullptr);

    struct MoreLink {
        QDate day;
        int hidden = 0; // the N of "+N more"
        QRectF rect;
    };

    void showDate(QDate day) override;
    QDate firstDay() const override { return m_first; }
    QDate lastDay() const override { return m_first.addDays(7 * m_weeks - 1); }
    QDate month() const { return m_month; }

    std::vector<QRectF> spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay) override;
    std::optional<SchedulerCell> cellAt(QPointF point) override;
    SchedulerCell cellOf(DateTime moment, qint64 resourceId, bool allDay) const override;

    const std::vector<MoreLink>& moreLinks();
    // The ISO week number shown on the row of the day; -1 when week numbers
    // are off or the day is not shown.
    int shownWeekNumber(QDate day) const;
    // Lists all events of the day in a popup; the list while it is open.
    void showDayList(QDate day);
    QListWidget* dayList() const { return m_dayList; }
    // The events of one day, in time order.
    std::vector<SchedulerEvent> eventsOn(QDate day);

protected:
    void layoutEvents() override;
    void paintView(QPainter& painter) override;
    SchedulerCell stepCell(const SchedulerCell& cell, int key) override;
    DragEdge edgeAt(const SchedulerLayoutItem& item, QPointF point) const override;
    std::int64_t minimumSpanMsecs() const override { return DateTime::kMsecsPerDay / 2; }
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF cellRect(int row, int column) const;
    int weekNumberWidth() const;
    int headerHeight() const;
    int laneHeight() const;
    int dayNumberHeight() const;

    QDate m_month;
    QDate m_first;
    int m_weeks = 6;
    std::vector<MoreLink> m_more;
    QListWidget* m_dayList = nullptr;
};

} // namespace velmora
