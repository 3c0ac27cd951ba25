#pragma once
// The date navigator beside the calendar's views: rows and columns of
// months, the shown period marked, days with events in bold, weekends in
// red, optional ISO week numbers, and each month's number large in a
// seasonal colour behind its days. Events dropped on a day move there.

#include "components/scheduler/event_drag_mime.h"

#include <QDate>
#include <QWidget>

#include <set>

namespace velmora {

class SchedulerControl;

class DateNavigator : public QWidget {
    Q_OBJECT
public:
    DateNavigator(SchedulerControl& control, QWidget* parent = nullptr);

    void setGrid(int rows, int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Marks the period a view shows and brings the focused day's month in.
    void showPeriod(QDate first, QDate last, QDate focus);
    QDate firstMonth() const { return m_firstMonth; }
    void scrollMonths(int months);
    // The store changed: the bold days are asked again before the next paint.
    void invalidateEvents();
    bool hasEvents(QDate day);

    // Where a day of a shown month is, for clicks and drops; the day under a point.
    QRect dayRect(QDate day) const;
    QDate dayAt(QPoint point) const;

    // The pale colour of a month's background number, and the number's own.
    static QColor seasonColor(int month);
    static QColor seasonNumberColor(int month);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void dayClicked(QDate day);
    void eventDropped(const EventDragPayload& payload, QDate day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Metrics {
        int cellWidth;
        int cellHeight;
        int header;
        int weekdays;
        int weekNumbers;
        int blockWidth;
        int blockHeight;
    };
    Metrics metrics() const;
    QRect blockRect(int index) const;
    QDate gridStart(QDate month) const;
    QRect arrowRect(bool next) const;
    void ensureEvents();
    void paintMonth(QPainter& painter, int index);

    SchedulerControl& m_control;
    int m_rows = 1;
    int m_columns = 1;
    QDate m_firstMonth;
    QDate m_periodFirst;
    QDate m_periodLast;
    std::set<QDate> m_eventDays;
    bool m_eventsDirty = true;
};

} // namespace velmora
