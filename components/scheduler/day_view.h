#pragma once
// The day, work-week and week views: a column per day (per resource and day
// when several resources show), the time ruler on the left with one or two
// zones, the all-day area on top, and overlapping events side by side.
// Columns never get too narrow to read: the view scrolls across instead.

#include "components/scheduler/scheduler_view.h"

class QScrollBar;

namespace velmora {

class DayView : public SchedulerView {
    Q_OBJECT
public:
    DayView(SchedulerControl& control, SchedulerViewKind kind, QWidget* parent = nullptr);

    void showDate(QDate day) override;
    QDate firstDay() const override;
    QDate lastDay() const override;
    const QList<QDate>& days() const { return m_days; }

    std::vector<QRectF> spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay) override;
    std::optional<SchedulerCell> cellAt(QPointF point) override;
    SchedulerCell cellOf(DateTime moment, qint64 resourceId, bool allDay) const override;
    void scrollToCell(const SchedulerCell& cell) override;
    SchedulerHitKind hitKindAt(QPointF point) override;

    QScrollBar* verticalScrollBar() const { return m_scroll; }
    // Shows only when the day columns would be narrower than they may be.
    QScrollBar* horizontalScrollBar() const { return m_hScroll; }
    qreal columnWidth() const { return m_g.columnWidth; }
    // The top of the time of day in the body, in pixels before scrolling.
    int slotHeight() const;
    // What a ruler shows beside the line for minuteOfDay of the first day
    // shown: the main ruler that time itself, the second one the time in its
    // zone at that moment of the main zone.
    QString rulerText(SchedulerRuler ruler, int minuteOfDay) const;

protected:
    void layoutEvents() override;
    void paintView(QPainter& painter) override;
    SchedulerCell stepCell(const SchedulerCell& cell, int key) override;
    DragEdge edgeAt(const SchedulerLayoutItem& item, QPointF point) const override;
    std::int64_t minimumSpanMsecs() const override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Geometry {
        int ruler = 0;
        int resourceHeader = 0;
        int dayHeader = 0;
        int allDayTop = 0;
        int allDayHeight = 0;
        int bodyTop = 0;
        int bodyBottom = 0;
        qreal left = 0;
        qreal columnWidth = 0;
        int slot = 0;
        int firstMinute = 0; // of the day shown at the top of the body
        int lastMinute = 0;
    };

    void computeGeometry();
    void updateScrollRange();
    // The resource columns, made again with each layout.
    const std::vector<SchedulerResource>& groups() const { return m_groups; }
    void refreshGroups();
    int groupOf(qint64 resourceId) const;
    int dayIndexOf(QDate day) const;
    qreal columnLeft(int group, int day) const;
    qreal yOf(int minuteOfDay) const; // widget y, scrolled
    qreal columnsRight() const;       // where the columns' visible part ends
    bool inAllDayArea(const SchedulerEvent& event) const;
    void scrolled(int value);
    void scrolledAcross(int value);
    int rulerZoneWidth() const;
    void paintRuler(QPainter& painter);
    void paintHeaders(QPainter& painter);
    void paintBody(QPainter& painter);
    void paintNowLine(QPainter& painter);

    QList<QDate> m_days;
    std::vector<SchedulerResource> m_groups{SchedulerResource{}};
    QDate m_anchorDay;
    QScrollBar* m_scroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    Geometry m_g;
    int m_allDayLanes = 0;
    std::size_t m_firstBodyItem = 0;
    int m_scrollValue = 0;
    int m_hScrollValue = 0;
    bool m_scrolledToWork = false;
};

} // namespace velmora
