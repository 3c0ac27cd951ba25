#pragma once
// What the six views of the calendar's control share: the events of their
// period (asked of the store once per change, laid out once per size), the
// selection of time and of events, the keyboard, the in-place editor, moving
// and resizing events with the mouse, drops, and hints. A view itself only
// knows its geometry and how it paints.

#include "components/scheduler/event_box_painter.h"
#include "components/scheduler/scheduler_event.h"
#include "components/scheduler/scheduler_types.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>



namespace velmora {

class SchedulerControl;

// The smallest span a click selects: a line of the time ruler, or a day.
struct SchedulerCell {
    DateTime start;
    DateTime finish;
    qint64 resourceId = 0;
    bool allDay = false;
    bool valid() const { return finish > start; }
};

// One piece of an event as laid out: an event that crosses weeks or columns
// has several.
struct SchedulerLayoutItem {
    SchedulerEvent event;
    QRectF rect;
    bool continuesBefore = false;
    bool continuesAfter = false;
};

enum class DragEdge { Move, Start, Finish };

class SchedulerView : public QWidget {
    Q_OBJECT
public:
    SchedulerView(SchedulerControl& control, SchedulerViewKind kind, QWidget* parent = nullptr);

    SchedulerViewKind kind() const { return m_kind; }
    // Shows the period that holds the day.
    virtual void showDate(QDate day) = 0;
    virtual QDate firstDay() const = 0;
    virtual QDate lastDay() const = 0;

    // The events of the period as the view shows them (its resources only),
    // and their laid-out pieces; both are made again only after a change.
    const std::vector<SchedulerEvent>& visibleEvents();
    const std::vector<SchedulerLayoutItem>& layoutItems();
    // The store or the resources changed: ask again before the next paint.
    void invalidateEvents();
    // The size or a setting changed: lay out again.
    void invalidateLayout();

    // Where a moment shows, for a click: the middle of its cell.
    QPoint pointOf(DateTime moment, qint64 resourceId = 0, bool allDay = false);
    // The rectangles of a span of time on one resource, as a selection or an
    // event of that span would cover them.
    virtual std::vector<QRectF> spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay) = 0;
    virtual std::optional<SchedulerCell> cellAt(QPointF point) = 0;
    // The cell that holds a moment.
    virtual SchedulerCell cellOf(DateTime moment, qint64 resourceId, bool allDay) const = 0;
    virtual SchedulerHitKind hitKindAt(QPointF point);
    std::optional<SchedulerLayoutItem> itemAt(QPointF point);

    // Scrolls a view that scrolls so that the cell shows.
    virtual void scrollToCell(const SchedulerCell&) {}
    // The in-place editor while one is open.
    QLineEdit* inPlaceEditor() const { return m_editor; }

protected:
    // Fill m_items from the visible events for the current size.
    virtual void layoutEvents() = 0;
    virtual void paintView(QPainter& painter) = 0;
    // The period whose events are asked of the store.
    virtual DateTime queryFrom() const;
    virtual DateTime queryTo() const;
    // The cell an arrow key leads to from the cell.
    virtual SchedulerCell stepCell(const SchedulerCell& cell, int key);
    // Which edge of the item the point grabs.
    virtual DragEdge edgeAt(const SchedulerLayoutItem& item, QPointF point) const;
    // The shortest time an event is resized to.
    virtual std::int64_t minimumSpanMsecs() const { return 5 * DateTime::kMsecsPerMinute; }

    void paintItems(QPainter& painter, const std::vector<SchedulerLayoutItem>& items, const EventBoxStyle& base);
    void paintSelection(QPainter& painter);
    bool isSelected(const SchedulerEvent& event) const;
    EventBoxStyle styleOf(const SchedulerEvent& event) const;
    SchedulerControl& control() const { return m_control; }
    const std::vector<SchedulerEvent>& events() { return visibleEvents(); }
    // Whether a moment lies in the work time of its day.
    bool isWorkTime(DateTime moment) const;
    bool isWorkDay(QDate day) const;
    // The selection's anchor and moving end.
    void selectCell(const SchedulerCell& cell, bool extend);

    std::vector<SchedulerLayoutItem> m_items;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct DragState {
        bool pending = false;
        bool active = false;
        SchedulerEvent before;
        SchedulerEvent after;
        DragEdge edge = DragEdge::Move;
        SchedulerCell pressCell;
        QPoint pressPos;
    };

    void ensureEvents();
    void ensureLayout();
    void updateDrag(QPointF point);
    void finishDrag();
    void cancelDrag();
    void handOverToSystemDrag();
    void walkEvents(bool forward);
    void openEditor(const QString& text);
    void commitEditor();
    void closeEditor();
    SchedulerCell focusCell();
    void showDragTip(QPointF point);

    SchedulerControl& m_control;
    SchedulerViewKind m_kind;
    std::vector<SchedulerEvent> m_events;
    bool m_eventsDirty = true;
    bool m_layoutDirty = true;
    DragState m_drag;
    bool m_selectingTime = false;
    SchedulerCell m_anchor;
    SchedulerCell m_focus;
    QPointer<QLineEdit> m_editor;
    bool m_editorCancelled = false;
    int m_selectionSerial = -1;
};

} // namespace velmora
