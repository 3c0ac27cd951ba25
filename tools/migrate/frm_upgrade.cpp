/*
 * Builds the fixed-size upgrade window and fills it from a TDMUpgrade that must outlive the
 * window, because only a reference to it is kept. The constructor places the widgets at fixed
 * pixel positions and loads the reminder choice. Each show then sets the link texts, keeps the web
 * address inside the window and rewrites the release note; the first show also starts a window-bus
 * listener under the window's title. A click on a link label opens that label's own text, Download
 * opens the note's link, and every close writes the reminder choice back to the settings.
 */
#include "tools/migrate/frm_upgrade.h"

#include "foundation/about_window.h"
#include "foundation/debug_agent.h"
#include "foundation/shell_run.h"
#include "foundation/upgrade_settings.h"
#include "platform/window_bus.h"
#include "tools/migrate/dm_upgrade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmUpgrade");
const QString kOpen = QStringLiteral("Open");
// These are combo box indices; buildLayout adds the items in this same order.
constexpr int kAlwaysRemind = 0;
constexpr int kNeverRemind = 1;
constexpr int kNormalWindow = 1;

// The tall picture at the left: a band of colour with an upward arrow.
QPixmap bannerPicture(QSize size)
{
    // The pixmap starts uninitialised, and the gradient fill below covers all of it.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(28, 74, 140));
    band.setColorAt(1, QColor(96, 160, 220));
    painter.fillRect(picture.rect(), band);
    QPainterPath arrow;
    const qreal mid = size.width() / 2.0;
    // The arrow's coordinates are fixed and only centred horizontally: it runs from y 22 down to
    // its base at y 120, so it sits in the upper part of the 237-high banner.
    arrow.moveTo(mid, 22);
    arrow.lineTo(mid + 34, 64);
    arrow.lineTo(mid + 13, 64);
    arrow.lineTo(mid + 13, 120);
    arrow.lineTo(mid - 13, 120);
    arrow.lineTo(mid - 13, 64);
    arrow.lineTo(mid - 34, 64);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawPath(arrow);
    return picture;
}

// The small disc with a downward arrow: "get it".
QPixmap downloadPicture(int side, const QColor& colour)
{
    QPixmap picture(side, side);
    // The transparent fill keeps the corners outside the disc see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    // The arrow is drawn on a 48-pixel grid and then scaled. At side 32, s is 2/3, so the tip at
    // (24, 38) lands at (16, about 25.3).
    const qreal s = side / 48.0;
    QPainterPath arrow;
    arrow.moveTo(24 * s, 38 * s);
    arrow.lineTo(38 * s, 24 * s);
    arrow.lineTo(29 * s, 24 * s);
    arrow.lineTo(29 * s, 10 * s);
    arrow.lineTo(19 * s, 10 * s);
    arrow.lineTo(19 * s, 24 * s);
    arrow.lineTo(10 * s, 24 * s);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return picture;
}

QLabel* linkLabel(QWidget* parent, const QString& hint, QPoint at)
{
    auto* label = new QLabel(parent);
    label->move(at);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    return label;
}

// A label that answers a click, the way a link on a form does.
class ClickFilter : public QObject {
public:
    // The filter is parented to the label, so it is deleted together with the label.
    ClickFilter(QLabel* label, std::function<void()> onClick) : QObject(label), m_onClick(std::move(onClick))
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A release of any mouse button triggers the action. Returning false still lets the label
        // handle the event itself.
        if (event->type() == QEvent::MouseButtonRelease)
            m_onClick();
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

TFrmUpgrade::TFrmUpgrade(const TDMUpgrade& module, QWidget* parent) : QWidget(parent), m_module(module)
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(519, 314);
    setWindowTitle(QApplication::applicationName());
    buildLayout();
    // Index 0 (always remind) is selected by default after addItems; only a stored "no" switches
    // to never.
    if (!ReadShowUpgradeManager())
        m_startupChoice->setCurrentIndex(kNeverRemind);
    // Centres the window on the primary screen's free area. With no screen, the position is left
    // to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFrmUpgrade::~TFrmUpgrade() = default;

void TFrmUpgrade::buildLayout()
{
    auto* picture = new QLabel(this);
    picture->setGeometry(8, 8, 94, 237);
    picture->setPixmap(bannerPicture(QSize(94, 237)));

    auto* smallPicture = new QLabel(this);
    // This label is created after the banner, so as a later sibling it is stacked above it and the
    // disc overlaps the banner's lower part.
    smallPicture->setGeometry(48, 191, 48, 48);
    smallPicture->setAttribute(Qt::WA_TranslucentBackground);
    smallPicture->setPixmap(downloadPicture(48, QColor(240, 150, 30)));

    m_releaseNote = new QTextEdit(this);
    m_releaseNote->setGeometry(109, 8, 401, 237);
    m_releaseNote->setReadOnly(true);
    m_releaseNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* line = new QFrame(this);
    line->setGeometry(8, 254, 502, 2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* linkPicture = new QLabel(this);
    linkPicture->setGeometry(6, 259, 32, 32);
    linkPicture->setCursor(Qt::PointingHandCursor);
    linkPicture->setPixmap(downloadPicture(32, QColor(40, 110, 200)));

    m_supportLabel = linkLabel(this, QStringLiteral("Write mail to tech suport"), QPoint(50, 260));
    m_webLabel = linkLabel(this, QStringLiteral("Visit web site"), QPoint(302, 262));
    // Each link opens whatever text showEvent put in its label, not a fixed address.
    new ClickFilter(m_supportLabel, [this] { ShellRun(this, QString(), m_supportLabel->text()); });
    new ClickFilter(m_webLabel, [this] { ShellRun(this, QString(), m_webLabel->text()); });

    m_startupChoice = new QComboBox(this);
    m_startupChoice->setEditable(false);
    m_startupChoice->setGeometry(48, 283, 217, 24);
    QFont choiceFont(QStringLiteral("Arial"));
    choiceFont.setStyleHint(QFont::SansSerif);
    choiceFont.setPixelSize(12);
    m_startupChoice->setFont(choiceFont);
    m_startupChoice->addItems({QStringLiteral("Always remind me at startup"), QStringLiteral("Never remind me at startup")});

    m_download = new QPushButton(QStringLiteral("&Download"), this);
    m_download->setGeometry(300, 282, 88, 25);
    m_download->setToolTip(QStringLiteral("Download the latest version."));
    connect(m_download, &QPushButton::clicked, this, &TFrmUpgrade::DownloadClick);

    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setGeometry(422, 282, 88, 25);
    // Closing through QWidget::close runs closeEvent, which saves the reminder choice.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmUpgrade::showEvent(QShowEvent* event)
{
    setWindowTitle(QApplication::applicationName());
    // The texts are set before the repositioning below because adjustSize needs them to size each
    // label.
    m_supportLabel->setText(QString::fromLatin1(kSupportMailText));
    m_supportLabel->adjustSize();
    m_webLabel->setText(QString::fromLatin1(kMakerWebAddress));
    m_webLabel->adjustSize();
    // The address must stay inside the window, whatever the font's width:
    // a long one ends at the right margin instead.
    const int rightMargin = width() - 9;
    // With the fixed width of 519 the margin is 510. A label at x 302 that is 230 wide ends at
    // 531, so it moves to x 280. It never moves closer than 12 pixels to the right edge of the
    // support label.
    if (m_webLabel->geometry().right() > rightMargin)
        m_webLabel->move(std::max(m_supportLabel->geometry().right() + 12, rightMargin - m_webLabel->width()), m_webLabel->y());
    fillReleaseNote();
    // Only the first show creates a listener, and later shows reuse it. A caption that is already
    // taken is only logged, and the window still shows.
    if (!m_listener) {
        m_listener = new platform::WindowBusListener(this);
        if (!m_listener->listen(windowTitle()))
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("TFrmUpgrade: the caption is already taken."));
    }
    QWidget::showEvent(event);
}

void TFrmUpgrade::fillReleaseNote()
{
    m_releaseNote->clear();
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Version:"), m_module.GetWebVersion()},
        {QStringLiteral("Release Date:"), m_module.GetReleaseDate()},
        {QStringLiteral("Introduction:"), m_module.GetIntroduction()},
        {QStringLiteral("Download Link:"), m_module.GetDownloadLink()},
        {QStringLiteral("Download Suggestion:"), TDMUpgrade::GetDownloadSuggestion()},
    };
    QString html;
    for (const auto& [heading, value] : rows)
        html += QStringLiteral("<p style=\"margin:0\"><b>%1</b></p><p style=\"margin:0\">%2</p>")
                    .arg(heading.toHtmlEscaped(), value.toHtmlEscaped());
    m_releaseNote->setHtml(html);
}

void TFrmUpgrade::DownloadClick()
{
    ShellRun(this, kOpen, m_module.GetDownloadLink(), kNormalWindow);
}

void TFrmUpgrade::closeEvent(QCloseEvent* event)
{
    // Index 0 means "keep reminding". A close through the title-bar button also comes through
    // here.
    WriteShowUpgradeManager(m_startupChoice->currentIndex() == kAlwaysRemind);
    QWidget::closeEvent(event);
}

} // namespace velmora
