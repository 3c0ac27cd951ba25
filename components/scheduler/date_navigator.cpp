/*
 * A widget that shows a grid of small month calendars, `m_rows` by `m_columns`, starting at
 * `m_firstMonth`, for picking a day and for dropping events onto one. All sizes come from
 * `metrics()`, which works them out from the widget's font, and `blockRect`, `dayRect` and `dayAt`
 * convert between dates and pixels through `gridStart`. Days holding events are cached in
 * `m_eventDays`, which `ensureEvents` rebuilds only after something sets `m_eventsDirty`, such as
 * a scroll, a grid change or `invalidateEvents`. Clicks on the arrows scroll one month, while
 * clicks on days emit `dayClicked`; drops carrying event data emit `eventDropped` with the target
 * day.
 */
#include "components/scheduler/date_navigator.h"

#include "components/scheduler/readable_text_color.h"
#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "foundation/clock.h"
#include "foundation/color_ref.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora {

namespace {

// Six rows fit any month: a 31-day month starting on the last column of the first row spans 37
// cells.
constexpr int kWeeks = 6;
constexpr int kMargin = 6;

} // namespace

DateNavigator::DateNavigator(SchedulerControl& control, QWidget* parent) : QWidget(parent), m_control(control)
{
    // Accepts drops, so dragged events can be dropped onto a day.
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QDate now = today().date();
    // The view opens on the month containing today.
    m_firstMonth = QDate(now.year(), now.month(), 1);
}

// Months are grouped in threes: March–May, June–August and September–November each get a colour,
// while December, January and February share the last one.
QColor DateNavigator::seasonColor(int month)
{
    if (month >= 3 && month <= 5)
        return ColorFromColorRef(0xD0FFD0);
    if (month >= 6 && month <= 8)
        return ColorFromColorRef(0xD0D0FF);
    if (month >= 9 && month <= 11)
        return ColorFromColorRef(0xD0FFFF);
    return ColorFromColorRef(0xFFE7E7);
}

QColor DateNavigator::seasonNumberColor(int month)
{
    const QColor pale = seasonColor(month);
    // 85 percent of each channel: a deeper shade of the same hue.
    return QColor(pale.red() * 85 / 100, pale.green() * 85 / 100, pale.blue() * 85 / 100);
}

DateNavigator::Metrics DateNavigator::metrics() const
{
    Metrics m;
    const QFontMetrics fm = fontMetrics();
    // A cell is two digits wide plus 14px; the header, the weekday row and the cells each add
    // their own padding to one font line.
    m.cellWidth = fm.horizontalAdvance(QStringLiteral("00")) + 14;
    m.cellHeight = fm.height() + 7;
    m.header = fm.height() + 14;
    m.weekdays = fm.height() + 6;
    // With week numbers on, the week number column is one cell wide.
    m.weekNumbers = m_control.options().showWeekNumbers ? m.cellWidth : 0;
    // Margins sit on both sides of the block horizontally but only below it vertically.
    m.blockWidth = m.weekNumbers + 7 * m.cellWidth + 2 * kMargin;
    m.blockHeight = m.header + m.weekdays + kWeeks * m.cellHeight + kMargin;
    return m;
}

QSize DateNavigator::sizeHint() const
{
    const Metrics m = metrics();
    // Reports the whole grid of blocks, so the layout can give room for all months.
    return QSize(m.blockWidth * m_columns, m.blockHeight * m_rows);
}

void DateNavigator::setGrid(int rows, int columns)
{
    // Rows and columns are clamped to at least one, so the index maths never divides by zero.
    m_rows = std::max(1, rows);
    m_columns = std::max(1, columns);
    // A different grid shows a different date range, so the cached event days must be rebuilt.
    m_eventsDirty = true;
    updateGeometry();
    update();
}

QRect DateNavigator::blockRect(int index) const
{
    const Metrics m = metrics();
    // Blocks are numbered row by row: with 3 columns, index 4 is row 1, column 1.
    const int row = index / m_columns;
    const int column = index % m_columns;
    // Blocks are centred horizontally but pinned to the left when the widget is narrower. For
    // example, a width of 500 with 400 of blocks gives a left offset of 50.
    const int left = std::max(0, (width() - m.blockWidth * m_columns) / 2);
    return QRect(left + column * m.blockWidth, row * m.blockHeight, m.blockWidth, m.blockHeight);
}

QDate DateNavigator::gridStart(QDate month) const
{
    const int firstDayOfWeek = m_control.options().firstDayOfWeek;
    // The option's value maps to a Qt weekday number: 1 becomes 7, and any other value n becomes
    // n−1.
    const int first = firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
    // Steps back to the nearest such weekday on or before the 1st. For example, with the option at
    // 2 (first = 1) and a month starting on weekday 3, (3−1+7)%7 = 2, so the grid starts two days
    // earlier.
    return month.addDays(-((month.dayOfWeek() - first + 7) % 7));
}

QRect DateNavigator::arrowRect(bool next) const
{
    const Metrics m = metrics();
    // The previous arrow sits in the first block's header and the next arrow in the last block of
    // the first row, matching where `paintMonth` draws them.
    const QRect block = blockRect(next ? m_columns - 1 : 0);
    return next ? QRect(block.right() - m.header - kMargin, block.top() + 2, m.header, m.header - 4)
                : QRect(block.left() + kMargin, block.top() + 2, m.header, m.header - 4);
}

void DateNavigator::showPeriod(QDate first, QDate last, QDate focus)
{
    m_periodFirst = first;
    m_periodLast = last;
    const int shown = m_rows * m_columns;
    const QDate focusMonth(focus.year(), focus.month(), 1);
    // The view scrolls only when the focus month is outside the months shown, so moving within the
    // view keeps it steady. The highlighted period is updated in every case.
    if (focusMonth < m_firstMonth || focusMonth > m_firstMonth.addMonths(shown - 1)) {
        m_firstMonth = focusMonth;
        m_eventsDirty = true;
    }
    update();
}

void DateNavigator::scrollMonths(int months)
{
    m_firstMonth = m_firstMonth.addMonths(months);
    m_eventsDirty = true;
    update();
}

void DateNavigator::invalidateEvents()
{
    m_eventsDirty = true;
    updateGeometry(); // the week numbers may have come or gone
    update();
}

void DateNavigator::ensureEvents()
{
    if (!m_eventsDirty)
        return;
    m_eventsDirty = false;
    m_eventDays.clear();
    const QDate first = gridStart(m_firstMonth);
    // The range runs from the first grid day of the first month up to six weeks after the grid
    // start of the last month shown, with that end excluded, so trailing days of the last block
    // are covered.
    const QDate last = gridStart(m_firstMonth.addMonths(m_rows * m_columns - 1)).addDays(7 * kWeeks);
    const DateTime from = DateTime::fromDate(first);
    const DateTime to = DateTime::fromDate(last);
    for (const SchedulerEvent& event : m_control.store().occurrencesIn(from, to)) {
        // Events on resources that are hidden in the control leave their days unmarked.
        if (!m_control.showsResource(event.resourceId))
            continue;
        // An event is marked only up to 1 ms before its finish, so an event ending at midnight
        // does not mark the next day; events of zero length mark their start day.
        const DateTime end = event.finish > event.start ? event.finish.addMsecs(-1) : event.start;
        // Days are clipped to the cached range, so a long event adds no days outside the grid.
        for (QDate day = std::max(event.start.date(), first); day <= end.date() && day < last; day = day.addDays(1))
            m_eventDays.insert(day);
    }
}

bool DateNavigator::hasEvents(QDate day)
{
    // Rebuilds the cache first if it is stale, which is why this method is not `const`.
    ensureEvents();
    return m_eventDays.count(day) > 0;
}

QRect DateNavigator::dayRect(QDate day) const
{
    const Metrics m = metrics();
    // Only the block of the day's own month is searched, so a day shown as a leading or trailing
    // cell of another block is never returned. The result is an empty rectangle when that month is
    // not in view.
    for (int index = 0; index < m_rows * m_columns; ++index) {
        const QDate month = m_firstMonth.addMonths(index);
        if (day.year() != month.year() || day.month() != month.month())
            continue;
        const QRect block = blockRect(index);
        const qint64 offset = gridStart(month).daysTo(day);
        const int row = int(offset / 7);
        const int column = int(offset % 7);
        return QRect(block.left() + kMargin + m.weekNumbers + column * m.cellWidth,
                     block.top() + m.header + m.weekdays + row * m.cellHeight, m.cellWidth, m.cellHeight);
    }
    return QRect();
}

QDate DateNavigator::dayAt(QPoint point) const
{
    const Metrics m = metrics();
    for (int index = 0; index < m_rows * m_columns; ++index) {
        const QRect block = blockRect(index);
        if (!block.contains(point))
            continue;
        const int x = point.x() - block.left() - kMargin - m.weekNumbers;
        const int y = point.y() - block.top() - m.header - m.weekdays;
        // Points in the header, the weekday row, the week number column or the margins give an
        // invalid date.
        if (x < 0 || y < 0 || x >= 7 * m.cellWidth || y >= kWeeks * m.cellHeight)
            return QDate();
        const QDate month = m_firstMonth.addMonths(index);
        // Integer division picks the cell: with a cell height of 20 and y = 45, the row is 2.
        // Leading and trailing cells give the neighbouring month's day that they show.
        return gridStart(month).addDays(y / m.cellHeight * 7 + x / m.cellWidth);
    }
    return QDate();
}

void DateNavigator::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The arrows lie in a header, outside the day area, so they are tested before `dayAt`.
    if (arrowRect(false).contains(point)) {
        scrollMonths(-1);
        return;
    }
    if (arrowRect(true).contains(point)) {
        scrollMonths(1);
        return;
    }
    const QDate day = dayAt(point);
    if (day.isValid())
        emit dayClicked(day);
}

void DateNavigator::dragEnterEvent(QDragEnterEvent* event)
{
    // Entry is accepted by data type alone; `dragMoveEvent` then narrows acceptance to positions
    // over a day.
    if (event->mimeData()->hasFormat(kEventMimeType))
        event->acceptProposedAction();
}

void DateNavigator::dragMoveEvent(QDragMoveEvent* event)
{
    if (dayAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DateNavigator::dropEvent(QDropEvent* event)
{
    const QDate day = dayAt(event->position().toPoint());
    const std::optional<EventDragPayload> payload = ReadEventMime(event->mimeData());
    // A drop is accepted only with both a valid day and a payload that can be read; otherwise the
    // drag's source sees it refused.
    if (!day.isValid() || !payload)
        return;
    event->acceptProposedAction();
    emit eventDropped(*payload, day);
}

void DateNavigator::paintEvent(QPaintEvent*)
{
    // The cache is filled before painting because `paintMonth` reads `m_eventDays` directly to
    // decide bold days.
    ensureEvents();
    SchedulerLook& look = m_control.look();
    // The look follows the widget palette, so a change of theme reaches the colours used below.
    look.setPalette(palette());
    QPainter painter(this);
    painter.fillRect(rect(), look.background());
    for (int index = 0; index < m_rows * m_columns; ++index)
        paintMonth(painter, index);
}

void DateNavigator::paintMonth(QPainter& painter, int index)
{
    SchedulerLook& look = m_control.look();
    const Metrics m = metrics();
    const QRect block = blockRect(index);
    const QDate month = m_firstMonth.addMonths(index);
    const QDate now = today().date();
    const bool dark = look.isDark();

    // The month's days over its seasonal colour and its number.
    const QRect days(block.left() + kMargin + m.weekNumbers, block.top() + m.header + m.weekdays, 7 * m.cellWidth,
                     kWeeks * m.cellHeight);
    QColor pale = seasonColor(month.month());
    QColor number = seasonNumberColor(month.month());
    // In a dark look, the season fill and the big month number are made mostly transparent so the
    // day numbers stay readable over them.
    if (dark) {
        pale.setAlphaF(0.10f);
        number.setAlphaF(0.22f);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath area;
    area.addRoundedRect(QRectF(days).adjusted(-2, -2, 2, 2), 6, 6);
    painter.fillPath(area, pale);
    QFont huge = font();
    // The month number fills 80 percent of the day area's height as a watermark behind the days.
    huge.setPixelSize(int(days.height() * 0.8));
    huge.setBold(true);
    painter.setFont(huge);
    painter.setPen(number);
    painter.drawText(days, Qt::AlignCenter, QString::number(month.month()));
    painter.restore();

    // Header: the month and year, arrows on the outer months.
    const QRectF header(block.left() + 2, block.top() + 2, block.width() - 4, m.header - 4);
    look.fill(painter, header, SchedulerElement::NavigatorHeader, look.headerBackground());
    QColor headerText = look.headerText();
    // With a gradient header, the text colour is chosen against the gradient's start colour, or
    // against the header background when the gradient gives none.
    if (look.hasGradient(SchedulerElement::NavigatorHeader)) {
        const SchedulerGradient& gradient = look.gradients().navigatorHeader;
        const QColor from = gradient.from.value_or(look.headerBackground());
        headerText = ReadableTextColor(from);
        painter.setPen(QPen(ColorFromColorRef(0xFF0000), 1));
        painter.drawRect(header.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(headerText);
    painter.drawText(header, Qt::AlignCenter, QLocale().toString(month, QStringLiteral("MMMM yyyy")));
    // Arrows are drawn only on the first block and on the last block of the first row, where
    // `arrowRect` places them.
    if (index == 0)
        painter.drawText(arrowRect(false), Qt::AlignCenter, QStringLiteral("\u2039"));
    if (index == m_columns - 1)
        painter.drawText(arrowRect(true), Qt::AlignCenter, QStringLiteral("\u203A"));

    // Weekday captions, the weekend columns in red.
    const QDate start = gridStart(month);
    painter.setFont(font());
    for (int column = 0; column < 7; ++column) {
        const QDate day = start.addDays(column);
        const QRect cell(days.left() + column * m.cellWidth, block.top() + m.header, m.cellWidth, m.weekdays);
        // Qt numbers Saturday 6 and Sunday 7, so this picks the weekend columns.
        painter.setPen(day.dayOfWeek() >= 6 ? look.weekendText() : look.mutedText());
        painter.drawText(cell, Qt::AlignCenter, QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat).left(1));
    }
    painter.setPen(look.gridLine());
    painter.drawLine(days.left(), days.top() - 1, days.right(), days.top() - 1);

    for (int row = 0; row < kWeeks; ++row) {
        if (m.weekNumbers > 0) {
            // A row's number is the ISO week of the first Monday on or after the row's first day.
            QDate monday = start.addDays(row * 7);
            while (monday.dayOfWeek() != Qt::Monday)
                monday = monday.addDays(1);
            const QRect cell(block.left() + kMargin, days.top() + row * m.cellHeight, m.weekNumbers, m.cellHeight);
            painter.setFont(font());
            painter.setPen(look.mutedText());
            painter.drawText(cell, Qt::AlignCenter, QString::number(monday.weekNumber()));
        }
        for (int column = 0; column < 7; ++column) {
            const QDate day = start.addDays(row * 7 + column);
            const QRect cell(days.left() + column * m.cellWidth, days.top() + row * m.cellHeight, m.cellWidth, m.cellHeight);
            // Only the month is compared; within a six-week grid, a day with the same month number
            // is always in the block's own month.
            const bool inMonth = day.month() == month.month();
            // The selected period is shaded only on the block's own days and only once a period
            // has been set.
            if (inMonth && m_periodFirst.isValid() && day >= m_periodFirst && day <= m_periodLast)
                painter.fillRect(cell.adjusted(0, 1, 0, -1), look.selection());
            QFont dayFont = font();
            // Days with events get a bold number.
            dayFont.setBold(m_eventDays.count(day) > 0);
            painter.setFont(dayFont);
            // Today's circle is drawn only in its own month's block, not where it also appears as
            // a leading or trailing day of another block.
            if (day == now && inMonth) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(look.todayAccent());
                // The circle's diameter is the cell's shorter side less 2, centred in the cell.
                const int d = std::min(cell.width(), cell.height()) - 2;
                painter.drawEllipse(QRectF(cell.center().x() - d / 2.0 + 0.5, cell.center().y() - d / 2.0 + 0.5, d, d));
                painter.restore();
                painter.setPen(palette().color(QPalette::HighlightedText));
            } else if (!inMonth) {
                painter.setPen(look.mutedText());
            } else {
                painter.setPen(day.dayOfWeek() >= 6 ? look.weekendText() : look.headerText());
            }
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
    // The widget font is restored, because the day loop leaves a bold or plain day font set on the
    // painter.
    painter.setFont(font());
}

} // namespace velmora
