/*
 * Builds the fixed-size "Tip of the Day" dialog and drives it from the command line: the first
 * argument names the tips file and the rest form the settings key. The constructor lays out the
 * widgets first, then sets the start-up choice from the stored settings, opens the tips file
 * through TipsFile and shows the first tip. Next Tip reads the next one, and done saves the choice
 * once, whatever way the dialog closes. The window also places itself clear of the expected main
 * window and listens on the window bus under its caption.
 */
#include "bar/frm_tip_of_the_day.h"

#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/window_placement.h"
#include "platform/window_bus.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TipOfTheDay");
const QString kCaption = QStringLiteral("Tip of the Day");
// Indexes into the start-up combo box, in the order buildLayout adds its two items.
constexpr int kAlwaysShow = 0;
constexpr int kNeverShow = 1;

// The light bulb at the left of the tip.
QPixmap bulbPicture()
{
    // Drawn by hand at 44 by 64 pixels on a transparent ground, so no image file is needed; the
    // 59-pixel picture label centres it on the grey strip.
    QPixmap picture(44, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glass(QPointF(18, 18), 22);
    glass.setColorAt(0, QColor(255, 255, 210));
    glass.setColorAt(1, QColor(250, 205, 40));
    painter.setPen(QPen(QColor(150, 110, 0), 1.5));
    painter.setBrush(glass);
    QPainterPath bulb;
    bulb.addEllipse(QRectF(4, 2, 36, 36));
    QPainterPath neck;
    neck.addRect(QRectF(14, 30, 16, 12));
    // The globe and the neck are united into one path so their shared edge gets no outline.
    painter.drawPath(bulb.united(neck));
    painter.setPen(QPen(QColor(200, 140, 0), 1.2));
    painter.drawLine(QPointF(18, 38), QPointF(20, 24));
    painter.drawLine(QPointF(26, 38), QPointF(24, 24));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(QColor(170, 170, 170));
    for (int ring = 0; ring < 3; ++ring)
        painter.drawRoundedRect(QRectF(13, 42 + ring * 5, 18, 5), 2, 2);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawEllipse(QRectF(18, 57, 8, 4));
    return picture;
}

} // namespace

TFrmTipOfTheDay::TFrmTipOfTheDay(const QStringList& arguments, const QString& tipsFolder, QWidget* parent)
    : QDialog(parent), m_tips(tipsFolder)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(441, 225);
    buildLayout();

    // value(0) gives an empty name when there are no arguments, which falls into the "No tips to
    // show." branch below.
    m_fileName = arguments.value(0);
    m_key = TipsKeyFromArguments(arguments.mid(1));
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("FormCreate: ") + m_key);

    // Needs buildLayout to have made m_startupChoice; the box starts at "Always", and only a
    // stored false turns it to "Never".
    if (!ReadTipsSettings(TipsKeyInUse(m_key)).showTips)
        m_startupChoice->setCurrentIndex(kNeverShow);

    m_tipText->clear();
    if (!m_fileName.isEmpty() && m_tips.OpenTipsFile(m_fileName, m_key)) {
        showTip(m_tips.ReadNextTip());
    } else {
        showTip(QStringLiteral("No tips to show."));
        // With nothing to walk, Next Tip is disabled, so the user cannot ask NextTipClick to read
        // from an unopened file.
        m_nextTip->setEnabled(false);
    }

    // Started with the main window, the tip stands beside it rather than
    // over the lists the user came for.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(PlaceClearOf(available, ExpectedMainWindowGeometry(available), size()).topLeft());
    }

    m_listener = new platform::WindowBusListener(this);
    // When the caption is already taken the dialog still works; the failure is only logged.
    if (!m_listener->listen(kCaption))
        SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("TFrmTipOfTheDay: the caption is already taken."));
}

TFrmTipOfTheDay::~TFrmTipOfTheDay() = default;

void TFrmTipOfTheDay::buildLayout()
{
    auto* mainPanel = new QFrame(this);
    mainPanel->setObjectName(QStringLiteral("MainPanel"));
    // 8 + 425 + 8 = 441, the dialog's fixed width; the controls below sit at y 194 to 219 inside
    // its 225 height.
    mainPanel->setGeometry(8, 8, 425, 177);
    mainPanel->setFrameShape(QFrame::Box);
    mainPanel->setStyleSheet(QStringLiteral("#MainPanel { background: palette(base); border: 1px solid palette(mid); }"));
    auto* row = new QHBoxLayout(mainPanel);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    auto* picture = new QLabel(mainPanel);
    picture->setFixedWidth(59);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(bulbPicture());
    picture->setStyleSheet(QStringLiteral("background: #7f7f7f;"));
    row->addWidget(picture);

    auto* tipPanel = new QWidget(mainPanel);
    tipPanel->setAutoFillBackground(true);
    QPalette white = tipPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    tipPanel->setPalette(white);
    auto* column = new QVBoxLayout(tipPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QLabel(QStringLiteral(" Did you know..."), tipPanel);
    title->setFixedHeight(37);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // When that font is missing, Qt falls back to a serif face because of the style hint.
    QFont titleFont(QStringLiteral("Rage Italic"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("background: white; color: black;"));
    column->addWidget(title);

    auto* separator = new QFrame(tipPanel);
    separator->setFixedHeight(2);
    separator->setStyleSheet(QStringLiteral("background: #a0a0a0;"));
    column->addWidget(separator);

    m_tipText = new QTextEdit(tipPanel);
    m_tipText->setReadOnly(true);
    m_tipText->setFrameShape(QFrame::NoFrame);
    m_tipText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tipText->setTabChangesFocus(false);
    QFont tipFont(QStringLiteral("Arial Unicode MS"));
    tipFont.setStyleHint(QFont::SansSerif);
    tipFont.setPixelSize(13);
    m_tipText->setFont(tipFont);
    m_tipText->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    column->addWidget(m_tipText);
    row->addWidget(tipPanel, 1);

    m_startupChoice = new QComboBox(this);
    m_startupChoice->setEditable(false);
    m_startupChoice->setGeometry(8, 195, 225, 24);
    QFont choiceFont(QStringLiteral("Arial"));
    choiceFont.setStyleHint(QFont::SansSerif);
    choiceFont.setPixelSize(12);
    m_startupChoice->setFont(choiceFont);
    m_startupChoice->addItems({QStringLiteral("Always show tips at startup"), QStringLiteral("Never show tips at startup")});
    m_startupChoice->setCurrentIndex(kAlwaysShow);

    m_nextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_nextTip->setGeometry(271, 194, 71, 25);
    // With autoDefault off, neither button becomes the dialog's default, so Enter does not press
    // it.
    m_nextTip->setAutoDefault(false);
    connect(m_nextTip, &QPushButton::clicked, this, &TFrmTipOfTheDay::NextTipClick);

    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setGeometry(362, 194, 71, 25);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmTipOfTheDay::showTip(const QString& text)
{
    m_tipText->setPlainText(text);
}

void TFrmTipOfTheDay::NextTipClick()
{
    showTip(m_tips.ReadNextTip());
}

void TFrmTipOfTheDay::done(int result)
{
    // The flag limits SaveTipsState to one call even if done runs again; true is stored when the
    // box shows "Always".
    if (!m_saved) {
        m_saved = true;
        m_tips.SaveTipsState(m_key, m_startupChoice->currentIndex() == kAlwaysShow);
    }
    QDialog::done(result);
}

} // namespace velmora
