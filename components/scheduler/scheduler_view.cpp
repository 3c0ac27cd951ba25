/*
 * Provides the behaviour that every calendar view shares, leaving the geometry and painting to
 * each subclass. invalidateEvents and invalidateLayout only set dirty flags and schedule a paint.
 * ensureLayout, reached from painting and from every hit test, runs ensureEvents to query the
 * store again and then the subclass's layoutEvents. Mouse input follows one path: a press arms a
 * pending drag, a move past the start distance makes it active, updateDrag builds the dropped
 * copy, and a release hands it to the control's applyDrop. The time selection is kept as an anchor
 * cell and a focus cell, resynchronised with the control through its selection serial.
 */
#include "components/scheduler/scheduler_view.h"

#include "components/scheduler/event_drag_mime.h"
#include "components/scheduler/event_hint.h"
#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/compact_time_text.h"
#include "foundation/week_masks.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace velmora {

namespace {

// Two occurrences count as the same shown event when their id, recurrence index and type agree.
// Their times are not compared, so the copy being dragged still matches the box it came from.
bool sameShownEvent(const SchedulerEvent& a, const SchedulerEvent& b)
{
    return a.id == b.id && a.recurrenceIndex == b.recurrenceIndex && a.type == b.type;
}

} // namespace

SchedulerView::SchedulerView(SchedulerControl& control, SchedulerViewKind kind, QWidget* parent)
    : QWidget(parent), m_control(control), m_kind(kind)
{
    // Strong focus lets the view receive arrow keys, Tab and typed text. Mouse tracking lets
    // edgeAt change the cursor while no button is held. With an opaque paint event, paintView must
    // fill the whole widget itself.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SchedulerView::invalidateEvents()
{
    // New events always mean a new layout, so both flags are set.
    m_eventsDirty = true;
    m_layoutDirty = true;
    update();
}

void SchedulerView::invalidateLayout()
{
    m_layoutDirty = true;
    update();
}

DateTime SchedulerView::queryFrom() const
{
    return DateTime::fromDate(firstDay());
}

DateTime SchedulerView::queryTo() const
{
    return DateTime::fromDate(lastDay()).addDays(1);
}

void SchedulerView::ensureEvents()
{
    if (!m_eventsDirty)
        return;
    // The flag is cleared before the query, and the layout is marked stale because the laid-out
    // items hold copies of the old events. Occurrences on resources that the control does not show
    // are dropped here, so every later step sees only the shown resources.
    m_eventsDirty = false;
    m_layoutDirty = true;
    m_events = m_control.store().occurrencesIn(queryFrom(), queryTo());
    std::erase_if(m_events, [&](const SchedulerEvent& event) { return !m_control.showsResource(event.resourceId); });
}

void SchedulerView::ensureLayout()
{
    ensureEvents();
    if (!m_layoutDirty)
        return;
    // layoutEvents appends to m_items, so the items are cleared first.
    m_layoutDirty = false;
    m_items.clear();
    layoutEvents();
}

const std::vector<SchedulerEvent>& SchedulerView::visibleEvents()
{
    ensureEvents();
    return m_events;
}

const std::vector<SchedulerLayoutItem>& SchedulerView::layoutItems()
{
    ensureLayout();
    return m_items;
}

QPoint SchedulerView::pointOf(DateTime moment, qint64 resourceId, bool allDay)
{
    ensureLayout();
    // Finds the cell that holds the moment and returns the centre of its first rectangle. It
    // returns (-1, -1) when that span is not on screen, for example on a day outside the period.
    const SchedulerCell cell = cellOf(moment, resourceId, allDay);
    const std::vector<QRectF> rects = spanRects(cell.start, cell.finish, cell.resourceId, cell.allDay);
    return rects.empty() ? QPoint(-1, -1) : rects.front().center().toPoint();
}

SchedulerHitKind SchedulerView::hitKindAt(QPointF point)
{
    return itemAt(point) ? SchedulerHitKind::Event : SchedulerHitKind::Empty;
}

std::optional<SchedulerLayoutItem> SchedulerView::itemAt(QPointF point)
{
    ensureLayout();
    // The last painted is on top.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->rect.contains(point))
            return *it;
    // The item is returned as a copy, so a caller can keep it after a later layout clears m_items.
    return std::nullopt;
}

SchedulerCell SchedulerView::stepCell(const SchedulerCell& cell, int key)
{
    // Left and Right move by one day. Up and Down move by the cell's own length, so a 09:00–09:30
    // cell goes to 08:30–09:00 on Up. Any other key, the page keys included, returns the cell
    // unchanged.
    const std::int64_t span = (cell.finish - cell.start).msecs();
    std::int64_t step = 0;
    switch (key) {
    case Qt::Key_Left: step = -DateTime::kMsecsPerDay; break;
    case Qt::Key_Right: step = DateTime::kMsecsPerDay; break;
    case Qt::Key_Up: step = -span; break;
    case Qt::Key_Down: step = span; break;
    default: return cell;
    }
    SchedulerCell next = cell;
    next.start = cell.start.addMsecs(step);
    next.finish = cell.finish.addMsecs(step);
    return next;
}

DragEdge SchedulerView::edgeAt(const SchedulerLayoutItem& item, QPointF point) const
{
    // The base views never grab an edge, so their items can only be moved, not resized.
    Q_UNUSED(item)
    Q_UNUSED(point)
    return DragEdge::Move;
}

bool SchedulerView::isSelected(const SchedulerEvent& event) const
{
    return m_control.isEventSelected(event);
}

EventBoxStyle SchedulerView::styleOf(const SchedulerEvent& event) const
{
    EventBoxStyle style;
    style.selected = isSelected(event);
    const SchedulerHooks& hooks = m_control.hooks();
    // The hook decides when it is set. Otherwise an event counts as complete when its "IsComplete"
    // custom field reads TRUE in any letter case.
    style.complete = hooks.isComplete ? hooks.isComplete(event)
                                      : event.customField(QStringLiteral("IsComplete")).toString().compare(
                                            QLatin1String("TRUE"), Qt::CaseInsensitive)
            == 0;
    return style;
}

bool SchedulerView::isWorkDay(QDate day) const
{
    // Qt numbers days 1 Monday to 7 Sunday, while the mask uses 1 Sunday to 7 Saturday. For
    // Sunday, 7 % 7 + 1 gives 1; for Monday, 1 % 7 + 1 gives 2.
    return IsDayInMask(m_control.options().workDays, day.dayOfWeek() % 7 + 1);
}

bool SchedulerView::isWorkTime(DateTime moment) const
{
    const SchedulerViewOptions& options = m_control.options();
    const QTime time = moment.time();
    // The span is half-open: a moment at exactly workFinish is not work time.
    return isWorkDay(moment.date()) && time >= options.workStart && time < options.workFinish;
}

void SchedulerView::paintItems(QPainter& painter, const std::vector<SchedulerLayoutItem>& items,
                               const EventBoxStyle& base)
{
    // An empty clip bounding rectangle means there is no clip, so the whole widget is used. Pieces
    // outside the clip are skipped.
    const QRectF clip = painter.clipBoundingRect().isEmpty() ? QRectF(rect()) : painter.clipBoundingRect();
    for (const SchedulerLayoutItem& item : items) {
        if (!item.rect.intersects(clip))
            continue;
        EventBoxStyle style = styleOf(item.event);
        style.singleLine = base.singleLine;
        // A piece that continues from an earlier piece shows no time, so the time is printed only
        // once.
        style.showTime = base.showTime && !item.continuesBefore;
        style.continuesBefore = item.continuesBefore;
        style.continuesAfter = item.continuesAfter;
        // While a drag is active, the original boxes are painted unselected so that the ghost
        // stands out.
        if (m_drag.active && sameShownEvent(item.event, m_drag.before))
            style.selected = false;
        PaintEventBox(painter, m_control.look(), item.rect, item.event, style);
    }
}

void SchedulerView::paintSelection(QPainter& painter)
{
    // The time selection is painted only when no event is selected and its span is not empty.
    if (m_control.hasEventSelection())
        return;
    const SchedulerSelection selection = m_control.selection();
    if (selection.finish <= selection.start)
        return;
    for (const QRectF& rect : spanRects(selection.start, selection.finish, selection.resourceId, selection.allDay))
        painter.fillRect(rect, m_control.look().selection());
}

void SchedulerView::paintEvent(QPaintEvent*)
{
    ensureLayout();
    // The look takes the current palette before every paint, so palette changes reach its colours.
    m_control.look().setPalette(palette());
    QPainter painter(this);
    paintView(painter);
    // The ghost is painted after paintView, so it lies on top, and it covers every rectangle of
    // the span it would land on.
    if (m_drag.active) {
        EventBoxStyle ghost = styleOf(m_drag.after);
        ghost.ghost = true;
        ghost.selected = false;
        for (const QRectF& rect :
             spanRects(m_drag.after.start, m_drag.after.finish, m_drag.after.resourceId, m_drag.after.allDay))
            PaintEventBox(painter, m_control.look(), rect, m_drag.after, ghost);
    }
}

void SchedulerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The editor is discarded, not committed, because its geometry belonged to the old layout.
    m_layoutDirty = true;
    if (m_editor)
        closeEditor();
}

void SchedulerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    update();
}

void SchedulerView::changeEvent(QEvent* event)
{
    // A palette or font change changes the font metrics that sizes are drawn from, so the layout
    // is rebuilt.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        invalidateLayout();
    QWidget::changeEvent(event);
}

SchedulerCell SchedulerView::focusCell()
{
    // The cells are rebuilt from the control's selection when another party has changed it, which
    // the serial shows, or when no focus cell exists yet. An empty selection starts at the first
    // day. The focus uses finish minus 1 ms so that it lands in the last cell inside the span: for
    // a 09:00–10:00 selection with 30-minute cells, the focus is 09:30–10:00.
    if (m_selectionSerial != m_control.selectionSerial() || !m_focus.valid()) {
        const SchedulerSelection selection = m_control.selection();
        const DateTime start = selection.finish > selection.start ? selection.start : DateTime::fromDate(firstDay());
        const DateTime last = selection.finish > selection.start ? selection.finish.addMsecs(-1) : start;
        m_anchor = cellOf(start, selection.resourceId, selection.allDay);
        m_focus = cellOf(last, selection.resourceId, selection.allDay);
        m_selectionSerial = m_control.selectionSerial();
    }
    return m_focus;
}

void SchedulerView::selectCell(const SchedulerCell& cell, bool extend)
{
    // The anchor stays only when extending from an anchor that still matches the control's
    // selection. The span runs from the earlier start to the later finish of anchor and focus, and
    // takes its resource and all-day flag from the new cell. The serial is stored afterwards so
    // that focusCell does not rebuild the cells.
    if (!extend || !m_anchor.valid() || m_selectionSerial != m_control.selectionSerial())
        m_anchor = cell;
    m_focus = cell;
    SchedulerSelection selection;
    selection.start = std::min(m_anchor.start, m_focus.start);
    selection.finish = std::max(m_anchor.finish, m_focus.finish);
    selection.resourceId = cell.resourceId;
    selection.allDay = cell.allDay;
    m_control.setSelection(selection);
    m_selectionSerial = m_control.selectionSerial();
}

void SchedulerView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // An open editor is committed before the press is handled, so the typed caption is not lost.
    if (m_editor)
        commitEditor();
    const QPointF point = event->position();
    const std::optional<SchedulerLayoutItem> item = itemAt(point);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A right click selects the item under it unless it is already selected. On an empty cell it
    // clears the event selection, and it keeps the time selection when the cell lies inside it, so
    // the context menu acts on that whole span.
    if (event->button() == Qt::RightButton) {
        if (item) {
            if (!isSelected(item->event))
                m_control.selectEvents({item->event});
        } else if (const std::optional<SchedulerCell> cell = cellAt(point)) {
            const SchedulerSelection selection = m_control.selection();
            const bool inside = cell->start >= selection.start && cell->finish <= selection.finish;
            m_control.clearEventSelection();
            if (!inside)
                selectCell(*cell, false);
        }
        emit m_control.contextMenuRequested(item ? SchedulerHitKind::Event : hitKindAt(point),
                                            event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Ctrl+click toggles the item and never starts a drag. A plain click selects the item and arms
    // a pending drag, but only when a cell lies under the point, because updateDrag measures from
    // that cell.
    if (item) {
        if (ctrl) {
            m_control.toggleEventSelection(item->event);
            return;
        }
        if (!isSelected(item->event))
            m_control.selectEvents({item->event});
        if (const std::optional<SchedulerCell> cell = cellAt(point)) {
            m_drag = DragState();
            m_drag.pending = true;
            m_drag.before = item->event;
            m_drag.after = item->event;
            m_drag.edge = edgeAt(*item, point);
            m_drag.pressCell = *cell;
            m_drag.pressPos = event->position().toPoint();
        }
        return;
    }
    // A press on empty time starts a time selection, and Shift extends it from the existing
    // anchor.
    if (const std::optional<SchedulerCell> cell = cellAt(point)) {
        m_control.clearEventSelection();
        selectCell(*cell, event->modifiers() & Qt::ShiftModifier);
        m_selectingTime = true;
    }
}

void SchedulerView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // While the time selection follows the mouse, only cells with the anchor's all-day flag and
    // resource count, so the selection never crosses between the day cells and the time lines, or
    // between resources.
    if (m_selectingTime && (event->buttons() & Qt::LeftButton)) {
        if (const std::optional<SchedulerCell> cell = cellAt(point))
            if (cell->allDay == m_anchor.allDay && cell->resourceId == m_anchor.resourceId)
                selectCell(*cell, true);
        return;
    }
    // The drag becomes active only after the pointer has moved the platform's start distance,
    // measured as a Manhattan length from the press.
    if (m_drag.pending && !m_drag.active && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_drag.pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_drag.active = true;
    if (!m_drag.active) {
        if (const std::optional<SchedulerLayoutItem> item = itemAt(point)) {
            const DragEdge edge = edgeAt(*item, point);
            // Views laid out along the x axis, and all-day events, resize horizontally; timed
            // events in the day views resize vertically.
            const bool horizontal = m_kind == SchedulerViewKind::Month || m_kind == SchedulerViewKind::TimeGrid
                || m_kind == SchedulerViewKind::Year || item->event.allDay;
            setCursor(edge == DragEdge::Move ? Qt::ArrowCursor : (horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor));
        } else {
            unsetCursor();
        }
        return;
    }
    // Leaving the widget ends the internal drag and starts a system drag, so the event can be
    // dropped on another widget.
    if (!rect().contains(event->position().toPoint())) {
        handOverToSystemDrag();
        return;
    }
    updateDrag(point);
}

void SchedulerView::updateDrag(QPointF point)
{
    const std::optional<SchedulerCell> cell = cellAt(point);
    if (!cell)
        return;
    // Each step starts again from the event as it was, so movements never add up.
    SchedulerEvent after = m_drag.before;
    const SchedulerCell& press = m_drag.pressCell;
    switch (m_drag.edge) {
    case DragEdge::Move: {
        // Between a day cell and a time line only the day counts.
        const DateTime delta = cell->allDay != press.allDay ? cell->start.datePart() - press.start.datePart()
                                                            : cell->start - press.start;
        after.start = m_drag.before.start + delta;
        after.finish = m_drag.before.finish + delta;
        if (cell->resourceId != 0 && cell->resourceId != press.resourceId)
            after.resourceId = cell->resourceId;
        break;
    }
    case DragEdge::Start:
        // The grabbed end stops at the minimum span from the other end. With a 12:00 finish and a
        // 5-minute minimum, the start can go no later than 11:55.
        after.start = std::min(cell->start, m_drag.before.finish.addMsecs(-minimumSpanMsecs()));
        break;
    case DragEdge::Finish:
        after.finish = std::max(cell->finish, m_drag.before.start.addMsecs(minimumSpanMsecs()));
        break;
    }
    m_drag.after = after;
    showDragTip(point);
    update();
}

void SchedulerView::showDragTip(QPointF point)
{
    const SchedulerEvent& after = m_drag.after;
    QString text;
    // Day-based views and all-day events show dates. An all-day finish is exclusive, so 1 ms is
    // taken off to show the last day itself.
    if (after.allDay || m_kind == SchedulerViewKind::Month || m_kind == SchedulerViewKind::Year)
        text = QLocale().toString(after.start.date(), QLocale::ShortFormat) + QStringLiteral(" \u2013 ")
            + QLocale().toString(after.finish.addMsecs(after.allDay ? -1 : 0).date(), QLocale::ShortFormat);
    else
        text = CompactTimeText(after.start) + QStringLiteral(" \u2013 ") + CompactTimeText(after.finish);
    QToolTip::showText(mapToGlobal(point.toPoint() + QPoint(12, 16)), text, this);
}

void SchedulerView::finishDrag()
{
    // The copies are taken before the state is reset. A drop is applied only when the start, the
    // finish or the resource changed, so a drag that returns to its starting point applies
    // nothing.
    const SchedulerEvent before = m_drag.before;
    const SchedulerEvent after = m_drag.after;
    m_drag = DragState();
    QToolTip::hideText();
    if (after.start != before.start || after.finish != before.finish || after.resourceId != before.resourceId)
        m_control.applyDrop(before, after);
    update();
}

void SchedulerView::cancelDrag()
{
    m_drag = DragState();
    QToolTip::hideText();
    update();
}

void SchedulerView::handOverToSystemDrag()
{
    // The event is copied before cancelDrag clears the drag state. exec blocks until the system
    // drag ends, with Move as the default action.
    const SchedulerEvent before = m_drag.before;
    cancelDrag();
    auto* drag = new QDrag(this);
    drag->setMimeData(EventMimeData(before));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void SchedulerView::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_selectingTime = false;
    // A pending drag that never became active is cleared as well, so the next move does not start
    // it.
    if (m_drag.active)
        finishDrag();
    else
        m_drag = DragState();
}

void SchedulerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press of this same click armed a drag, which is cleared here. An empty spot asks for a
    // new event over the time selection that the press made.
    m_drag = DragState();
    if (const std::optional<SchedulerLayoutItem> item = itemAt(event->position())) {
        m_control.selectEvents({item->event});
        emit m_control.openEventRequested();
        return;
    }
    emit m_control.newEventRequested();
}

void SchedulerView::walkEvents(bool forward)
{
    const std::vector<SchedulerEvent>& shown = visibleEvents();
    if (shown.empty())
        return;
    std::vector<SchedulerEvent> ordered = shown; // the store's order: start, then id
    const std::optional<SchedulerEvent> focused = m_control.focusedEvent();
    std::ptrdiff_t index = -1;
    // The focused event's position is searched in the shown events. Nothing focused starts at the
    // first event going forward, or the last going back. Otherwise the index wraps: with 4 events,
    // going back from index 0 gives (0 - 1 + 4) % 4 = 3.
    if (focused)
        for (std::size_t i = 0; i < ordered.size(); ++i)
            if (sameShownEvent(ordered[i], *focused))
                index = std::ptrdiff_t(i);
    const std::ptrdiff_t count = std::ptrdiff_t(ordered.size());
    if (index < 0)
        index = forward ? 0 : count - 1;
    else
        index = (index + (forward ? 1 : -1) + count) % count;
    m_control.selectEvents({ordered[std::size_t(index)]});
    scrollToCell(cellOf(ordered[std::size_t(index)].start, ordered[std::size_t(index)].resourceId,
                        ordered[std::size_t(index)].allDay));
}

void SchedulerView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Arrow and page keys move the focus cell and select a time span in place of events, and
        // Shift extends the span.
        const SchedulerCell next = stepCell(focusCell(), key);
        m_control.clearEventSelection();
        selectCell(next, shift);
        const bool newPage = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        // A page key, or a step outside the period, shows the period of the new date. The
        // selection is kept across showDate and restored, and the serial is resynchronised.
        if (newPage || next.start.date() < firstDay() || next.start.date() > lastDay()) {
            const SchedulerSelection keep = m_control.selection();
            showDate(next.start.date());
            m_control.setSelection(keep);
            m_selectionSerial = m_control.selectionSerial();
        }
        scrollToCell(next);
        return;
    }
    case Qt::Key_Tab:
        walkEvents(true);
        return;
    case Qt::Key_Backtab:
        walkEvents(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_control.focusedEvent())
            emit m_control.openEventRequested();
        else
            emit m_control.newEventRequested();
        return;
    case Qt::Key_Delete:
        if (m_control.focusedEvent())
            emit m_control.deleteRequested();
        return;
    case Qt::Key_Escape:
        if (m_drag.active)
            cancelDrag();
        return;
    default: break;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Printable text without Ctrl, Alt or Meta opens the in-place editor with that first text, but
    // only while no event is selected.
    if (!command && !text.isEmpty() && text.at(0).isPrint() && !m_control.hasEventSelection()) {
        openEditor(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SchedulerView::openEditor(const QString& text)
{
    const SchedulerSelection selection = m_control.selection();
    // The editor needs a non-empty time selection with a rectangle on screen. It is placed on the
    // first rectangle, inset by 1 px.
    if (selection.finish <= selection.start)
        return;
    const std::vector<QRectF> rects = spanRects(selection.start, selection.finish, selection.resourceId, selection.allDay);
    if (rects.empty())
        return;
    QRect place = rects.front().toAlignedRect().adjusted(1, 1, -1, -1);
    // Together these two lines fix the height at the font height plus 8. The rectangle is then
    // clipped to the widget.
    place.setHeight(std::max(place.height(), fontMetrics().height() + 8));
    place.setHeight(std::min(place.height(), fontMetrics().height() + 8));
    m_editorCancelled = false;
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("inPlaceEditor"));
    m_editor->setFrame(true);
    m_editor->setGeometry(place.intersected(rect()));
    m_editor->setText(text);
    // The filter handles Escape and focus loss, and Return commits.
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::returnPressed, this, &SchedulerView::commitEditor);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void SchedulerView::commitEditor()
{
    if (!m_editor)
        return;
    // The editor is closed before the event is added, so it is gone when the control reacts. A
    // caption of only spaces adds nothing.
    const QString caption = m_editor->text().trimmed();
    closeEditor();
    if (!caption.isEmpty())
        m_control.addTypedEvent(caption);
}

void SchedulerView::closeEditor()
{
    if (!m_editor)
        return;
    QLineEdit* editor = m_editor;
    // m_editor is cleared first, so the commit queued by the focus loss returns early. deleteLater
    // is used because this can run from the editor's own event handling.
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
}

bool SchedulerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        // Escape discards the text.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeEditor();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // Clicking elsewhere keeps what was typed, as Enter does.
            QMetaObject::invokeMethod(this, &SchedulerView::commitEditor, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool SchedulerView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // No hints appear during a drag. The hint rectangle makes the tip hide when the pointer
        // leaves the item.
        if (m_drag.active)
            return true;
        if (const std::optional<SchedulerLayoutItem> item = itemAt(help->pos())) {
            const SchedulerHooks& hooks = m_control.hooks();
            const QString text = hooks.hint ? hooks.hint(item->event) : EventHintText(item->event);
            QToolTip::showText(help->globalPos(), text, this, item->rect.toAlignedRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab reaches keyPressEvent here, because QWidget::event would otherwise move the focus to
        // another widget.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void SchedulerView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the event and task drag formats are accepted.
    if (event->mimeData()->hasFormat(kEventMimeType) || event->mimeData()->hasFormat(kTaskMimeType))
        event->acceptProposedAction();
}

void SchedulerView::dragMoveEvent(QDragMoveEvent* event)
{
    // A drag is accepted only over a cell, so dropEvent always has a cell except in a race.
    if (cellAt(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SchedulerView::dropEvent(QDropEvent* event)
{
    const std::optional<SchedulerCell> cell = cellAt(event->position());
    if (!cell)
        return;
    // A task dropped on a cell selects that cell and reports the task together with the new
    // selection.
    if (const std::optional<qint64> task = ReadTaskMime(event->mimeData())) {
        m_control.clearEventSelection();
        selectCell(*cell, false);
        event->acceptProposedAction();
        emit m_control.taskDropped(*task, m_control.selection());
        return;
    }
    if (const std::optional<EventDragPayload> payload = ReadEventMime(event->mimeData())) {
        // A whole day keeps the event's time of day.
        const DateTime start = cell->allDay ? cell->start.datePart() + payload->start.timePart() : cell->start;
        event->acceptProposedAction();
        m_control.moveDroppedEvent(*payload, start, cell->resourceId);
    }
}

} // namespace velmora
