/*
 * Shows frameless, always-on-top popups that slide up from the bottom right of the primary
 * screen's available area, stack in a column, and close themselves after a display time. Impl
 * keeps weak pointers to the open PopupWindows. Each window deletes itself on close, so the list
 * is pruned of null pointers before a free slot is chosen or the windows are listed. Show picks
 * the lowest free slot, places the popup above the ones below it, animates its position, and
 * starts the close timer once the slide ends.
 */
#include "alert/notification_popup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kDefaultDisplayMsecs = 8000;
constexpr int kSlideStepPixels = 2;

// A TColor keeps red in its lowest byte.
QColor colorFromTColor(unsigned value)
{
    // The low byte is red, the next green, the third blue; for example 0x0000FF gives pure red and
    // 0xFF0000 pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// One popup on the screen: gradient, bold title, text that reacts to the
// mouse; a click anywhere closes it.
class PopupWindow final : public QWidget {
public:
    PopupWindow(const QString& title, const QString& text, const QSize& size, int slot)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_slot(slot)
    {
        // The window frees itself when clicked or timed out, and the owner's QPointer then reads
        // null, which prune relies on.
        setAttribute(Qt::WA_DeleteOnClose);
        // Showing without activation leaves keyboard focus in whatever window the user is working
        // in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(size);
        setWindowTitle(title);
        setCursor(Qt::PointingHandCursor);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->setSpacing(9);
        m_title = new QLabel(title, this);
        m_title->setObjectName(QStringLiteral("title"));
        m_title->setTextFormat(Qt::PlainText);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        m_text = new QLabel(text, this);
        m_text->setObjectName(QStringLiteral("text"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The filter lets the popup restyle the text label on hover without subclassing QLabel.
        m_text->installEventFilter(this);
        auto* close = new QLabel(QStringLiteral("\u00D7"), this);
        close->setObjectName(QStringLiteral("close"));
        close->setToolTip(tr("Close"));
        auto* header = new QHBoxLayout;
        header->addWidget(m_title, 1);
        header->addWidget(close, 0, Qt::AlignTop);
        layout->addLayout(header);
        layout->addWidget(m_text, 1);
    }

    int slot() const { return m_slot; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, colorFromTColor(NotificationPopup::kGradientStartColor));
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(rect(), gradient);
        const QColor edge = colorFromTColor(NotificationPopup::kGradientStartColor).darker(160);
        painter.setPen(edge);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // A rule between the title and the text.
        const int ruleY = m_title->geometry().bottom() + 5;
        painter.setPen(QColor(edge.red(), edge.green(), edge.blue(), 90));
        painter.drawLine(10, ruleY, width() - 11, ruleY);
    }

    // Because of WA_DeleteOnClose, closing here also deletes the window.
    void mousePressEvent(QMouseEvent*) override { close(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_text && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
            const bool hover = event->type() == QEvent::Enter;
            QFont font = m_text->font();
            font.setUnderline(hover);
            m_text->setFont(font);
            QPalette palette = m_text->palette();
            // On leave the label takes the popup's own text colour back, matching the title again.
            palette.setColor(QPalette::WindowText, hover ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
            m_text->setPalette(palette);
        }
        // The base result is returned, so the label still gets its enter and leave events.
        return QWidget::eventFilter(watched, event);
    }

private:
    QLabel* m_title;
    QLabel* m_text;
    int m_slot;
};

} // namespace

struct NotificationPopup::Impl {
    QList<QPointer<PopupWindow>> popups; // oldest first
    int displayMsecs = kDefaultDisplayMsecs;

    void prune()
    {
        popups.removeIf([](const QPointer<PopupWindow>& popup) { return popup.isNull(); });
    }

    // The lowest place in the column that no open popup holds.
    int freeSlot()
    {
        prune();
        int slot = 0;
        // Example: with popups in slots 0 and 2 open, the loop stops at 1, so a new popup fills
        // the gap left by one that closed. Slots can exceed what fits on screen; Show wraps them.
        while (std::any_of(popups.begin(), popups.end(), [&](const auto& popup) { return popup->slot() == slot; }))
            ++slot;
        return slot;
    }
};

NotificationPopup::NotificationPopup(QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {}

NotificationPopup::~NotificationPopup()
{
    // Popups still open when the owner is destroyed go with it; closed ones read null, and
    // deleting null does nothing.
    for (const QPointer<PopupWindow>& popup : m_impl->popups)
        delete popup.data();
}

void NotificationPopup::setDisplayTime(int msecs) { m_impl->displayMsecs = msecs; }
int NotificationPopup::displayTime() const { return m_impl->displayMsecs; }

void NotificationPopup::Show(const QString& title, const QString& text, int width, int height)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    // Each popup stands on the one below it; a column taller than the screen
    // starts again at the bottom.
    const int step = height + kMargin;
    // Example: available height 1000, popup height 150, margin 2 gives step 152 and (1000 - 2) /
    // 152 = 6 slots, so slot 7 is drawn in the place of slot 1.
    const int slotsOnScreen = std::max(1, (available.height() - kStartOffsetY) / step);
    int slot = m_impl->freeSlot();
    const int shownSlot = slot % slotsOnScreen;

    // right() is inclusive, hence the +1: the popup's right edge ends kStartOffsetX pixels inside
    // the area's edge.
    const int x = available.right() + 1 - kStartOffsetX - width;
    const int y = available.bottom() + 1 - kStartOffsetY - height - shownSlot * step;

    auto* popup = new PopupWindow(title, text, QSize(width, height), slot);
    m_impl->popups.append(popup);
    // The popup starts just below the visible area and is shown before it slides up.
    popup->move(x, available.bottom() + 1);
    popup->show();

    auto* slide = new QPropertyAnimation(popup, "pos", popup);
    slide->setStartValue(QPoint(x, available.bottom() + 1));
    slide->setEndValue(QPoint(x, y));
    // The duration is the travel in 2-pixel steps times kScrollSpeed milliseconds. Travelling 152
    // pixels gives 76 steps and 684 ms, and the duration is never below 1 ms.
    slide->setDuration(std::max(1, (available.bottom() + 1 - y) / kSlideStepPixels * kScrollSpeed));
    // The display time is copied now, so a later setDisplayTime changes only popups shown after
    // it.
    const int displayMsecs = m_impl->displayMsecs;
    connect(slide, &QPropertyAnimation::finished, popup, [popup, displayMsecs] {
        // The timer is parented to the popup, so it goes away with a popup already closed by a
        // click.
        QTimer::singleShot(displayMsecs, popup, &QWidget::close);
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

QList<QWidget*> NotificationPopup::windows() const
{
    // Pruning first leaves only live pointers, so isVisible below is called on existing windows.
    m_impl->prune();
    QList<QWidget*> shown;
    for (const QPointer<PopupWindow>& popup : m_impl->popups) {
        if (popup->isVisible())
            shown << popup.data();
    }
    return shown;
}

} // namespace velmora

// Compiled here so that this class links without the rest of the library.
#include "moc_notification_popup.cpp"
