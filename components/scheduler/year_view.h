#pragma once
// The year view: a row per month, the days in weekday-aligned columns, days
// with events marked and events of several days as bars across them.

#include "components/scheduler/scheduler_view.h"

namespace velmora {

class YearView : public SchedulerView {
    Q_OBJECT
public:
    explicit YearView(SchedulerControl& control, QWidget* parent = nullptr);

    void showDate(QDate day) override;
    QDate firstDay() const override { return QDate(m_year, 1, 1); }
    QDate lastDay() const override { return QDate(m_year, 12, 31); }
    int year() const { return m_year; }

    std::vector<QRectF> spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay) override;
    std::optional<SchedulerCell> cellAt(QPointF point) override;
    SchedulerCell cellOf(DateTime moment, qint64 resourceId, bool allDay) const override;
    // The days that hold at least one event.
    QList<QDate> markedDays();

protected:
    void layoutEvents() override;
    void paintView(QPainter& painter) override;
    SchedulerCell stepCell(const SchedulerCell& cell, int key) override;
    std::int64_t minimumSpanMsecs() const override { return DateTime::kMsecsPerDay / 2; }

private:
    static constexpr int kColumns = 37;
    int columnOf(QDate day) const;
    QRectF dayRect(QDate day) const;
    int labelWidth() const;
    int headerHeight() const;

    int m_year = 0;
    QList<QDate> m_marked;
};

} // namespace velmora
