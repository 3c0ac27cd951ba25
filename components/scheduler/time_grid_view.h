#pragma once
// The time grid: a timeline with the resources as rows and the time of a
// week running across, optionally the work days and work hours only.

#include "components/scheduler/scheduler_view.h"

class QScrollBar;

namespace velmora {

class TimeGridView : public SchedulerView {
    Q_OBJECT
public:
    explicit TimeGridView(SchedulerControl& control, QWidget* parent = nullptr);

    void showDate(QDate day) override;
    QDate firstDay() const override { return m_days.front(); }
    QDate lastDay() const override { return m_days.back(); }
    const QList<QDate>& days() const { return m_days; }

    std::vector<QRectF> spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay) override;
    std::optional<SchedulerCell> cellAt(QPointF point) override;
    SchedulerCell cellOf(DateTime moment, qint64 resourceId, bool allDay) const override;
    void scrollToCell(const SchedulerCell& cell) override;
    QScrollBar* horizontalScrollBar() const { return m_scroll; }

protected:
    void layoutEvents() override;
    void paintView(QPainter& painter) override;
    SchedulerCell stepCell(const SchedulerCell& cell, int key) override;
    DragEdge edgeAt(const SchedulerLayoutItem& item, QPointF point) const override;
    std::int64_t minimumSpanMsecs() const override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The resource rows, made again with each layout.
    const std::vector<SchedulerResource>& rows() const { return m_rows; }
    void refreshRows();
    int rowOf(qint64 resourceId) const;
    int firstMinute() const;
    int lastMinute() const;
    qreal slotWidth() const;
    qreal dayWidth() const;
    qreal xOf(DateTime moment) const; // scrolled; -1 when the moment is not shown
    int labelWidth() const;
    int headerHeight() const;
    QRectF rowRect(int row) const;
    void updateScrollRange();
    // Scrolls so the moment is at the left edge.
    void scrollToMoment(DateTime moment);
    void scrolled(int value);

    QList<QDate> m_days;
    std::vector<SchedulerResource> m_rows{SchedulerResource{}};
    QScrollBar* m_scroll = nullptr;
    std::vector<int> m_rowHeights;
    int m_scrollValue = 0;
    // Where the view is to be scrolled once it has its size; kept until the
    // user scrolls, since a view switch lays out before it is sized.
    std::optional<DateTime> m_scrollTarget;
};

} // namespace velmora
