/*
 * Draws the bar's menus through one proxy style shared by all of them. Each item is painted to the
 * right of a left strip kStripWidth pixels wide, with its icon or tick, caption, shortcut and
 * submenu arrow. sizeFromContents widens every item by that strip. After QMenu has drawn the
 * items, the menu paints the strip itself as a vertical gradient with the product name running
 * bottom to top. pixelMetric removes the menu margins so the strip sits directly inside the
 * one-pixel frame.
 */
#include "bar/top_bar_menu.h"

#include "foundation/product_texts.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QStyleOptionMenuItem>

namespace velmora {

namespace {

constexpr int kBandCount = 10;
// Ten bands stepping by 25 take the blue component of the highlight from 0 up to 225, left to
// right.
constexpr int kBandStep = 25;
constexpr int kImageSize = 16;
constexpr int kTextPadding = 5;
constexpr int kRightRoom = 24; // shortcut gap and submenu arrow

// The style is created on the first call and parented to the application, so a QApplication must
// already exist when the first TopBarMenu is built.
TopBarMenuStyle* sharedStyle()
{
    // One style for every menu of the bar; the application owns it.
    static TopBarMenuStyle* style = [] {
        auto* made = new TopBarMenuStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

// Each band edge is computed from the band index rather than by adding a fixed width, so rounding
// leaves no gaps and the last band ends exactly at the right edge. For a width of 95, the first
// band spans 0..9 and the second 9..19.
void drawBands(QPainter* painter, const QRect& area)
{
    const int width = area.width();
    for (int band = 0; band < kBandCount; ++band) {
        const int left = area.left() + width * band / kBandCount;
        const int right = area.left() + width * (band + 1) / kBandCount;
        painter->fillRect(QRect(left, area.top(), right - left, area.height()), QColor(100, 200, band * kBandStep));
    }
}

void drawTick(QPainter* painter, const QRect& box, const QColor& color)
{
    QPainterPath tick;
    tick.moveTo(box.left() + 3, box.center().y());
    tick.lineTo(box.left() + 6, box.bottom() - 3);
    tick.lineTo(box.right() - 2, box.top() + 3);
    // The painter state is saved and restored so the antialiasing and the two-pixel pen do not
    // carry over into the caption drawn afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2));
    painter->drawPath(tick);
    painter->restore();
}

} // namespace

TopBarMenuStyle::TopBarMenuStyle() : QProxyStyle() {}

QColor TopBarMenuStyle::itemBackground()
{
    return QColor(0xFF, 0xFF, 0xF7);
}

void TopBarMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Anything other than a menu item, or an option that is not a menu-item option, is left to the
    // base style.
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Items leave the strip area untouched; TopBarMenu::paintEvent fills it afterwards.
    const QRect area = item->rect.adjusted(kStripWidth, 0, 0, 0);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(area, itemBackground());
        painter->setPen(QColor(192, 192, 192));
        const int middle = area.top() + area.height() / 2;
        // The separator line starts at the caption column and stops 2 pixels short of the right
        // edge.
        painter->drawLine(area.left() + kCaptionOffset, middle, area.right() - 2, middle);
        return;
    }
    // A disabled entry is never highlighted, even while the pointer is over it.
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    if (selected)
        drawBands(painter, area);
    else
        painter->fillRect(area, itemBackground());
    QColor textColor = selected ? QColor(Qt::white) : QColor(Qt::black);
    if (!(item->state & State_Enabled))
        textColor = QColor(Qt::gray);

    // The 16-pixel image box is centred vertically; for a 23-pixel item it starts 3 pixels below
    // the item's top.
    const QRect imageBox(area.left() + kImageOffset, area.top() + (area.height() - kImageSize) / 2, kImageSize,
                         kImageSize);
    // An icon takes precedence over the tick, so a checked entry that has an icon shows no tick.
    if (!item->icon.isNull())
        item->icon.paint(painter, imageBox, Qt::AlignCenter,
                         (item->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
    else if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked)
        drawTick(painter, imageBox, textColor);

    QString caption = item->text;
    QString shortcut;
    // Qt passes the shortcut in the item text after a tab; that part is split off and drawn
    // right-aligned in the same text area.
    if (const qsizetype tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    painter->setPen(textColor);
    painter->setFont(item->font);
    // The text area stops 12 pixels short of the right edge, which keeps the shortcut clear of the
    // submenu arrow drawn 8 to 4 pixels from that edge.
    const QRect textArea = area.adjusted(kCaptionOffset, 0, -kRightRoom / 2, 0);
    // TextHideMnemonic keeps the '&' markers out of the drawn caption, matching the width measured
    // in sizeFromContents.
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, caption);
    if (!shortcut.isEmpty())
        painter->drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow is a filled right-pointing triangle 4 pixels wide and 8 high, centred
        // vertically 8 pixels in from the right edge.
        const int x = area.right() - 8;
        const int y = area.center().y();
        QPainterPath arrow;
        arrow.moveTo(x, y - 4);
        arrow.lineTo(x + 4, y);
        arrow.lineTo(x, y + 4);
        arrow.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, textColor);
        painter->restore();
    }
}

void TopBarMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    // Only the panel is filled with the item colour; both the panel and the frame get the grey
    // one-pixel border that PM_MenuPanelWidth reports.
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, itemBackground());
        painter->setPen(QColor(128, 128, 128));
        // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the
        // widget.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize TopBarMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return QSize(kStripWidth + kCaptionOffset, kSeparatorHeight);
    const QFontMetrics metrics(item->font);
    QString caption = item->text;
    caption.remove(QLatin1Char('&'));
    const int textWidth = metrics.horizontalAdvance(caption);
    // For a caption 60 pixels wide this gives 60 + 5 + 18 + 20 + 24 = 127 pixels, and the height
    // is the font height plus 5.
    return QSize(textWidth + kTextPadding + kStripWidth + kCaptionOffset + kRightRoom, metrics.height() + kTextPadding);
}

int TopBarMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // paintEvent reads this one-pixel width back to place the strip just inside the frame.
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

TopBarMenu::TopBarMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent), m_stripText(ReadProductName())
{
    // setStyle does not take ownership; the shared style belongs to the application.
    setStyle(sharedStyle());
}

TopBarMenu* TopBarMenu::addTopBarMenu(const QString& title)
{
    // The submenu is a TopBarMenu parented to this menu, so it gets the same style and strip and
    // is deleted along with its parent.
    auto* menu = new TopBarMenu(title, this);
    addMenu(menu);
    return menu;
}

void TopBarMenu::paintEvent(QPaintEvent* event)
{
    // The base class paints the items first; the strip is then drawn over the left kStripWidth
    // pixels of each of them.
    QMenu::paintEvent(event);
    // The picture strip runs down the whole menu, cut to the items shown.
    QPainter painter(this);
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const QRect strip(frame, frame, TopBarMenuStyle::kStripWidth, height() - 2 * frame);
    QLinearGradient gradient(strip.topLeft(), strip.bottomLeft());
    gradient.setColorAt(0, QColor(128, 0, 0));
    gradient.setColorAt(1, QColor(40, 0, 0));
    painter.fillRect(strip, gradient);
    painter.save();
    // After moving to the strip's bottom-left corner and turning by -90 degrees, the painter's x
    // axis runs up the strip. The text therefore reads bottom to top, starting 6 pixels above the
    // bottom edge, in a box whose height is the strip's width.
    painter.translate(strip.left(), strip.bottom());
    painter.rotate(-90);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 215, 0));
    painter.drawText(QRect(6, 0, strip.height() - 6, strip.width()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_stripText);
    painter.restore();
}

} // namespace velmora
