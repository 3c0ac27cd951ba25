#pragma once
// One printed calendar page laid out before anything is printed: its type
// and colours, the items it draws (rules, texts, events as lines, boxes and
// whole entries) in the body's coordinates, and their painting.

#include "components/scheduler/scheduler_event.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QRectF>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace velmora::calendar_print {

// The dates and texts of the printed calendar in English, whatever the
// machine's language, as the product's own texts are.
const QLocale& english();
QString monthName(int month);
QString timeText(DateTime moment);
DateTime dayStart(QDate day);
// The first day of the week that holds day; firstDayOfWeek 1 Sunday .. 7 Saturday.
QDate weekStartOf(QDate day, int firstDayOfWeek);
// Whether the event shows on the day (an event without length on the day it starts).
bool covers(const SchedulerEvent& event, QDate day);
// Whole days, or across midnight: a bar over its days rather than a box on
// the time ruler.
bool isBar(const SchedulerEvent& event);
// "09:00–10:00", "All day", or both ends with their days.
QString spanText(const SchedulerEvent& event);
// How a whole entry reads where there is room for it.
QString fullText(const SchedulerEvent& event);
// The text of a box on the time ruler, and of a continuation page's entry.
QString boxText(const SchedulerEvent& event);
QString entryText(const SchedulerEvent& event);
// The label colour of an event, or a quiet blue where it has none.
QColor labelColour(const SchedulerEvent& event);
// A light tint of the label under dark text: readable in colour and in grey.
QColor tintOf(const QColor& colour);

inline constexpr int kBoxFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

struct PageStyle {
    QPaintDevice* device = nullptr;
    qreal unit = 1; // device pixels per point
    QFont text;
    QFont small;
    QFont bold;
    QFont smallBold;
    QFont heading;
    QColor ink{0x1f, 0x23, 0x28};
    QColor muted{0x6a, 0x72, 0x7c};
    QColor rule{0xc4, 0xcb, 0xd4};
    QColor faint{0xe4, 0xe8, 0xed};
    QColor shade{0xf3, 0xf5, 0xf8}; // headers, and days of the neighbouring months
    QColor weekNumber{0x9a, 0xa3, 0xae};

    PageStyle(const QPainter& painter, QPrinter* printer);
    qreal pt(qreal points) const { return points * unit; }
    static QFont sized(const QFont& font, qreal points)
    {
        QFont result = font;
        result.setPointSizeF(points);
        return result;
    }
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, device); }
};

// What a page draws, laid out before anything is printed.

struct FillItem {
    QRectF rect;
    QColor colour;
};
struct LineItem {
    QPointF from;
    QPointF to;
    QColor colour;
    bool dashed = false;
};
struct TextItem {
    QRectF rect;
    QString text;
    QFont font;
    QColor colour;
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
};
// One line of an event in a list (month days, bars): a bar filled with its
// label or a dot of it before the text.
struct EventLineItem {
    QRectF rect;
    SchedulerEvent event;
    QString text;
    bool bar = false;
};
// An event's box on the time ruler; size is the type that holds its text,
// none when even the smallest could not, 0 for a box whose texts are items
// of their own.
struct EventBoxItem {
    QRectF rect;
    SchedulerEvent event;
    std::optional<qreal> size;
};
struct EntryItem { // a continuation page's whole entry
    QRectF rect;
    SchedulerEvent event;
    QString text;
};
using PageItem = std::variant<FillItem, LineItem, TextItem, EventLineItem, EventBoxItem, EntryItem>;

// Draws a page's items, completed events struck out.
class PagePainter {
public:
    PagePainter(QPainter& painter, const PageStyle& style, const std::function<bool(const SchedulerEvent&)>& isComplete)
        : m_painter(painter)
        , m_style(style)
        , m_isComplete(isComplete)
    {
    }

    void operator()(const FillItem& item);
    void operator()(const LineItem& item);
    void operator()(const TextItem& item);
    void operator()(const EventLineItem& item);
    void operator()(const EventBoxItem& item);
    void operator()(const EntryItem& item);

private:
    bool complete(const SchedulerEvent& event) const { return m_isComplete && m_isComplete(event); }
    QFont eventFont(QFont font, const SchedulerEvent& event) const
    {
        font.setStrikeOut(complete(event));
        return font;
    }
    QColor textColour(const SchedulerEvent& event) const { return complete(event) ? m_style.muted : m_style.ink; }

    QPainter& m_painter;
    const PageStyle& m_style;
    const std::function<bool(const SchedulerEvent&)>& m_isComplete;
};

} // namespace velmora::calendar_print
