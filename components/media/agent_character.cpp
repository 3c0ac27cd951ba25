/*
 * Shows a frameless, always-on-top tool window that plays frame animations loaded from a JSON
 * descriptor and runs queued show, hide, play and speak requests one at a time. enqueue calls
 * runNext only while nothing runs; each request's end (advanceFrame for animations, finishSpeaking
 * for speech, at once for Hide) calls runNext again, and an empty queue falls back to a looping
 * Idle while visible. Speech pairs a balloon with the voice, polled every kSpeakPollMsecs. The
 * window is resized around the figure to hold the balloon above it, and its mask follows the
 * current frame and the balloon shape.
 */
#include "components/media/agent_character.h"

#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"
#include "platform/exception.h"
#include "platform/speech_voice.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace velmora {

namespace {

// Debug channel for the messages sent by stopAll and say.
const QString kChannel = QStringLiteral("Agent");

// The balloon text wraps at this width; kBalloonMaxLines caps its height and kBalloonTail is the
// gap the tail spans between balloon and figure.
constexpr int kBalloonTextWidth = 220;
constexpr int kBalloonPadding = 10;
constexpr int kBalloonMaxLines = 12;
constexpr int kBalloonTail = 14;
constexpr int kScreenMargin = 8; // the balloon keeps off the screen's edge
// Period of m_speakTimer and the unit counted by m_speakTicks.
constexpr int kSpeakPollMsecs = 100;
// The mouth moves at least as long as reading the text takes, and the balloon
// stays a while after the voice ends so the text can be read to its end.
constexpr int kMsecsPerCharacter = 55;
constexpr int kMinSpeakMsecs = 1500;
// Also a hard stop in the speak poll, even while the voice still reports speaking.
constexpr int kMaxSpeakMsecs = 60000;
// How long the balloon stays up after finishSpeaking.
constexpr int kBalloonHoldMsecs = 6000;

const QColor kBalloonFill(255, 255, 225);
const QColor kBalloonBorder(90, 90, 90);

// Wraps a name or path in double quotes for error messages.
QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Reading time for a text, e.g. 10 characters give 550 ms, raised to 1500; 2000 characters give
// 110000 ms, cut to 60000.
int speakMsecsFor(const QString& text)
{
    return std::clamp(int(text.size()) * kMsecsPerCharacter, kMinSpeakMsecs, kMaxSpeakMsecs);
}

} // namespace

// Empty and absolute paths come back unchanged; a relative one is joined onto the Agents folder
// under InstallRoot().
QString AgentCharacter::resolvedPath(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir(InstallRoot() + QStringLiteral("Agents")).filePath(path);
}

// loadDescriptor rejects a character lacking any of these, so runNext and startAnimation can look
// them up with at().
QStringList AgentCharacter::requiredAnimations()
{
    return {QStringLiteral("Show"), QStringLiteral("GetAttention"), QStringLiteral("Read"), QStringLiteral("Speak"),
            QStringLiteral("Idle")};
}

// loadDescriptor runs first and throws on any fault, so no window is configured for a character
// that cannot load.
AgentCharacter::AgentCharacter(const QString& path, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    loadDescriptor(path);
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the character does not take focus from the application's windows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(m_name);
    setToolTip(m_name);

    connect(&m_frameTimer, &QTimer::timeout, this, &AgentCharacter::advanceFrame);
    m_balloonTimer.setSingleShot(true);
    // Single-shot: fires once, kBalloonHoldMsecs after speech ends, and hides the balloon.
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] { setBalloon(QString(), false); });
    // Each tick adds kSpeakPollMsecs. With a 40-character text (2200 ms), speech ends at tick 22
    // if the voice is quiet, otherwise when it falls quiet, and at tick 600 at the latest.
    connect(&m_speakTimer, &QTimer::timeout, this, [this] {
        m_speakTicks++;
        const int elapsed = m_speakTicks * kSpeakPollMsecs;
        const bool voiceBusy = m_voice && m_voice->isSpeaking();
        if (elapsed >= kMaxSpeakMsecs || (elapsed >= speakMsecsFor(m_balloonText) && !voiceBusy))
            finishSpeaking();
    });
    // Gives the window the frame size at its current position before any balloon exists.
    updateGeometryForBalloon(pos());
}

AgentCharacter::~AgentCharacter()
{
    if (m_voice) {
        // A destructor must not throw, so a failing stop is swallowed.
        try {
            m_voice->stop();
        } catch (const std::exception&) {
            // Going away anyway; a voice that cannot stop has nothing left to say.
        }
    }
}

// A folder is read through its descriptor file; a file path makes its own folder the base for
// frame file names.
void AgentCharacter::loadDescriptor(const QString& path)
{
    const QFileInfo info(path);
    QString descriptor;
    if (info.isDir()) {
        m_folder = info.absoluteFilePath();
        descriptor = QDir(m_folder).filePath(kDescriptorName);
    } else if (info.isFile()) {
        m_folder = info.absolutePath();
        descriptor = info.absoluteFilePath();
    } else {
        throw Exception(QStringLiteral("The agent character %1 does not exist.").arg(quoted(path)));
    }

    QFile file(descriptor);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The agent character %1 has no readable %2.").arg(quoted(m_folder), kDescriptorName));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // The message names the parser's error and the byte offset where it stopped.
    if (parseError.error != QJsonParseError::NoError)
        throw Exception(QStringLiteral("The character description %1 is not valid JSON: %2 at offset %3.")
                            .arg(quoted(descriptor), parseError.errorString())
                            .arg(parseError.offset));
    if (!document.isObject())
        throw Exception(QStringLiteral("The character description %1 is not a JSON object.").arg(quoted(descriptor)));
    const QJsonObject root = document.object();

    m_name = root.value(QStringLiteral("name")).toString().trimmed();
    if (m_name.isEmpty())
        throw Exception(QStringLiteral("The character description %1 gives no name.").arg(quoted(descriptor)));
    // Missing or non-numeric sizes read as 0 and are rejected below.
    m_frameSize = QSize(root.value(QStringLiteral("frameWidth")).toInt(), root.value(QStringLiteral("frameHeight")).toInt());
    if (m_frameSize.width() <= 0 || m_frameSize.height() <= 0 || m_frameSize.width() > 1024 || m_frameSize.height() > 1024)
        throw Exception(QStringLiteral("The character %1 needs a frameWidth and frameHeight from 1 to 1024.").arg(quoted(m_name)));

    // A missing "animations" key gives an empty object; the required-animation check then fails.
    const QJsonObject animations = root.value(QStringLiteral("animations")).toObject();
    const QDir folder(m_folder);
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        const QString name = it.key();
        const QJsonObject object = it.value().toObject();
        Animation animation;
        // Interval defaults to 100 ms and loop to false when a key is absent.
        animation.interval = object.value(QStringLiteral("interval")).toInt(100);
        animation.loop = object.value(QStringLiteral("loop")).toBool(false);
        if (animation.interval <= 0)
            throw Exception(QStringLiteral("The animation %1 of %2 needs a positive interval.").arg(quoted(name), quoted(m_name)));
        const QJsonArray frames = object.value(QStringLiteral("frames")).toArray();
        if (frames.isEmpty())
            throw Exception(QStringLiteral("The animation %1 of %2 has no frames.").arg(quoted(name), quoted(m_name)));
        for (const QJsonValue& value : frames) {
            const QString file = value.toString();
            // Frame files are read relative to the character folder; an empty name or unreadable
            // image is rejected.
            const QImage image(folder.filePath(file));
            if (file.isEmpty() || image.isNull())
                throw Exception(QStringLiteral("The frame %1 of the animation %2 of %3 cannot be read.")
                                    .arg(quoted(file), quoted(name), quoted(m_name)));
            // Every frame must have the descriptor's size so painting and masks line up with
            // m_characterRect.
            if (image.size() != m_frameSize)
                throw Exception(QStringLiteral("The frame %1 of the animation %2 is %3x%4 pixels, not %5x%6.")
                                    .arg(quoted(file), quoted(name))
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(m_frameSize.width())
                                    .arg(m_frameSize.height()));
            animation.files << file;
            // Premultiplied ARGB is the form drawn by paintEvent.
            animation.frames << image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // The alpha channel, thresholded with dithering, becomes the frame's window shape used
            // by updateMask.
            animation.masks << QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
        }
        m_animations[name] = std::move(animation);
    }
    // Checked only after all animations are read.
    for (const QString& required : requiredAnimations()) {
        if (!m_animations.count(required))
            throw Exception(QStringLiteral("The character %1 has no %2 animation.").arg(quoted(m_name), quoted(required)));
    }
}

// Names come in the map's sorted key order.
QStringList AgentCharacter::animationNames() const
{
    QStringList names;
    for (const auto& [name, animation] : m_animations)
        names << name;
    return names;
}

QStringList AgentCharacter::frameFiles(const QString& animation) const
{
    const auto it = m_animations.find(animation);
    return it == m_animations.end() ? QStringList() : it->second.files;
}

// Empty while no animation is running, as after the queue empties on a hidden character.
QString AgentCharacter::currentFrameFile() const
{
    const auto it = m_animations.find(m_animation);
    if (it == m_animations.end() || m_frame >= it->second.files.size())
        return QString();
    return it->second.files.at(m_frame);
}

void AgentCharacter::showCharacter() { enqueue({Request::Show, QString()}); }
void AgentCharacter::hideCharacter() { enqueue({Request::Hide, QString()}); }

// Rejects an unknown name at call time, before it reaches startAnimation's at().
void AgentCharacter::play(const QString& animation)
{
    if (!m_animations.count(animation))
        throw Exception(QStringLiteral("The character %1 has no %2 animation.").arg(quoted(m_name), quoted(animation)));
    enqueue({Request::Play, animation});
}

void AgentCharacter::speak(const QString& text) { enqueue({Request::Speak, text}); }

// Clears the queue and the speech poll, stops the voice only if speaking, and with the queue empty
// runNext returns to Idle or stops the frames.
void AgentCharacter::stopAll()
{
    m_requests.clear();
    m_speakTimer.stop();
    if (m_speaking && m_voice) {
        try {
            m_voice->stop();
        } catch (const std::exception& error) {
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("AgentCharacter.stopAll: ") + Exception::messageOf(error));
        }
    }
    m_speaking = false;
    m_running = false;
    runNext();
}

bool AgentCharacter::isBusy() const { return m_running || !m_requests.isEmpty(); }

// While a request runs, the new one waits; the running request's end takes it from the queue.
void AgentCharacter::enqueue(Request request)
{
    m_requests.enqueue(std::move(request));
    if (!m_running)
        runNext();
}

void AgentCharacter::runNext()
{
    // Visible: Idle runs with m_running false, so a looping Idle keeps looping. Hidden: frames
    // stop and currentAnimation becomes empty.
    if (m_requests.isEmpty()) {
        m_running = false;
        if (isVisible()) {
            startAnimation(QStringLiteral("Idle"));
        } else {
            m_frameTimer.stop();
            m_animation.clear();
        }
        return;
    }
    m_running = true;
    const Request request = m_requests.dequeue();
    switch (request.kind) {
    case Request::Show:
        // Sets the position only on the first Show; later shows keep where the user dragged it.
        placeOnFirstShow();
        show();
        raise();
        startAnimation(QStringLiteral("Show"));
        break;
    case Request::Hide:
        // Hide has no animation to mark its end, so it moves on to the next request at once.
        m_balloonTimer.stop();
        setBalloon(QString(), false);
        hide();
        runNext();
        break;
    case Request::Play:
        startAnimation(request.value);
        break;
    case Request::Speak:
        startSpeaking(request.value);
        break;
    }
}

// at() throws for an unknown name. Frame 0 is announced and the window reshaped before the first
// tick.
void AgentCharacter::startAnimation(const QString& name)
{
    const Animation& animation = m_animations.at(name);
    m_animation = name;
    m_frame = 0;
    m_frameTimer.start(animation.interval);
    emit frameShown(m_animation, m_frame);
    updateMask();
    update();
}

void AgentCharacter::advanceFrame()
{
    const Animation& animation = m_animations.at(m_animation);
    if (m_frame + 1 < animation.frames.size()) {
        m_frame++;
    } else {
        // A looping animation keeps looping while idle or speaking; as a Show or Play request it
        // plays once, so the queue can move on.
        const bool keepLooping = animation.loop && (!m_running || m_speaking);
        if (!keepLooping) {
            m_frameTimer.stop();
            // A copy, since a slot connected to animationFinished may start another animation and
            // change m_animation.
            const QString finished = m_animation;
            emit animationFinished(finished);
            // While idle nothing is queued, and while speaking finishSpeaking calls runNext
            // instead.
            if (m_running && !m_speaking)
                runNext();
            return;
        }
        m_frame = 0;
    }
    emit frameShown(m_animation, m_frame);
    updateMask();
    update();
}

void AgentCharacter::startSpeaking(const QString& text)
{
    m_speaking = true;
    m_speakTicks = 0;
    // Stopped so the hide left from earlier speech cannot remove the new text.
    m_balloonTimer.stop();
    setBalloon(text, true);
    say(text);
    startAnimation(QStringLiteral("Speak"));
    m_speakTimer.start(kSpeakPollMsecs);
}

void AgentCharacter::finishSpeaking()
{
    m_speakTimer.stop();
    m_speaking = false;
    // The balloon outlives the speech; the next request starts at once.
    m_balloonTimer.start(kBalloonHoldMsecs);
    runNext();
}

void AgentCharacter::say(const QString& text)
{
    // The balloon carries the text whatever the voice does: a missing engine
    // or a failing voice is logged and the character goes on without sound.
    if (m_voiceFailed || text.trimmed().isEmpty())
        return;
    try {
        if (!m_voice)
            m_voice = platform::createSpeechVoice();
        m_voice->speak(text);
    } catch (const std::exception& error) {
        // Only a failure to create the voice disables it for good; a failure of speak on an
        // existing voice is retried with the next text.
        if (!m_voice)
            m_voiceFailed = true; // no engine: do not try again for every sentence
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("AgentCharacter.Speak: the voice failed, the balloon goes on: ")
                             + Exception::messageOf(error));
    }
}

void AgentCharacter::setBalloon(const QString& text, bool visible)
{
    // Nothing to do when visibility and text are unchanged.
    if (visible == m_balloonVisible && text == m_balloonText)
        return;
    // Taken before the state changes, so the figure keeps its screen position while the window
    // resizes.
    const QPoint characterOnScreen = pos() + characterRect().topLeft();
    m_balloonText = visible ? text : QString();
    m_balloonVisible = visible;
    updateGeometryForBalloon(characterOnScreen);
    update();
}

QSize AgentCharacter::balloonSize() const
{
    // An empty size while hidden; updateGeometryForBalloon only asks while visible.
    if (!m_balloonVisible)
        return QSize();
    const QFontMetrics metrics(font());
    // The tall rectangle only bounds the wrap; the height is what the wrapped text needs.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, kBalloonTextWidth, 10000), Qt::TextWordWrap, m_balloonText);
    // The width is always 220 + 2×10 = 240; e.g. three lines at 15 px spacing give a height of 45
    // + 20 = 65, and long texts stop at 12 lines.
    const int textHeight = std::min(bounds.height(), metrics.lineSpacing() * kBalloonMaxLines);
    return QSize(kBalloonTextWidth + 2 * kBalloonPadding, textHeight + 2 * kBalloonPadding);
}

void AgentCharacter::updateGeometryForBalloon(const QPoint& characterOnScreen)
{
    // The character stays where it is on the screen; the window grows or
    // shrinks around it as the balloon comes and goes. The balloon sits above
    // the figure, moved sideways as far as it takes to stay on the screen.
    const QRect character(characterOnScreen, m_frameSize);
    QRect balloon;
    if (m_balloonVisible) {
        const QSize size = balloonSize();
        // Centered over the figure, then clamped. With available x 0..1919 and a 240-wide balloon,
        // left ranges over 8..1672; std::max keeps the upper bound from falling below the lower on
        // a narrow screen.
        int left = character.center().x() - size.width() / 2;
        // The screen under the figure's center, else the primary one; with no screen at all the
        // balloon is not clamped.
        const QScreen* screen = QGuiApplication::screenAt(character.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            const QRect inner = available.adjusted(kScreenMargin, 0, -kScreenMargin, 0);
            left = std::clamp(left, inner.left(), std::max(inner.left(), inner.right() + 1 - size.width()));
        }
        // The balloon's bottom sits kBalloonTail above the figure's top.
        balloon = QRect(QPoint(left, character.top() - kBalloonTail - size.height()), size);
    }
    // E.g. figure at (1000,500), 100×100, with a 240×65 balloon at left 930 and top 421: the
    // window starts at (930,421) and m_characterRect becomes (70,79).
    const QRect window = balloon.isNull() ? character : character.united(balloon);
    m_characterRect = character.translated(-window.topLeft());
    m_balloonRect = balloon.isNull() ? QRect() : balloon.translated(-window.topLeft());
    setFixedSize(window.size());
    move(window.topLeft());
    updateMask();
}

// Runs once; a missing primary screen leaves the position unchanged.
void AgentCharacter::placeOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Right side, well above the corner where the sliding popups appear.
    const QRect available = screen->availableGeometry();
    updateGeometryForBalloon(QPoint(available.right() - m_frameSize.width() - 48,
                                    available.bottom() - m_frameSize.height() - 220));
}

QPainterPath AgentCharacter::balloonPath() const
{
    QPainterPath path;
    if (!m_balloonVisible)
        return path;
    // The half-pixel inset keeps the 1-pixel border on whole pixels.
    const QRectF balloon = QRectF(balloonRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(balloon, 9, 9);
    QPainterPath tail;
    // The tail points at the figure's center, kept 16 px inside the balloon's ends to miss the
    // rounded corners.
    const qreal tailX = std::clamp(QRectF(characterRect()).center().x(), balloon.left() + 16, balloon.right() - 16);
    tail.moveTo(tailX - 10, balloon.bottom() - 1);
    tail.lineTo(tailX + 4, balloon.bottom() + kBalloonTail);
    tail.lineTo(tailX + 8, balloon.bottom() - 1);
    tail.closeSubpath();
    return path.united(tail);
}

void AgentCharacter::updateMask()
{
    // Without a compositing window manager the transparent parts would show
    // black; the window takes the shape of the balloon and the figure instead.
    const auto it = m_animations.find(m_animation);
    // With no current animation, frame 0 of Idle gives the shape.
    const auto& animation = it != m_animations.end() ? it->second : m_animations.at(QStringLiteral("Idle"));
    const int frame = it != m_animations.end() ? m_frame : 0;
    QRegion shape = animation.masks.at(frame).translated(characterRect().topLeft());
    if (m_balloonVisible)
        shape += QRegion(balloonPath().toFillPolygon().toPolygon());
    // Platforms that draw nowhere cannot shape windows and only complain.
    static const bool shapedWindows = !QGuiApplication::platformName().startsWith(QLatin1String("offscreen"))
        && QGuiApplication::platformName() != QLatin1String("minimal");
    // Set only when the shape changed, as frame ticks often repeat it.
    if (shapedWindows && shape != mask())
        setMask(shape);
}

void AgentCharacter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (m_balloonVisible) {
        painter.setPen(QPen(kBalloonBorder, 1));
        painter.setBrush(kBalloonFill);
        painter.drawPath(balloonPath());

        painter.setPen(Qt::black);
        const QRect textRect = balloonRect().adjusted(kBalloonPadding, kBalloonPadding, -kBalloonPadding, -kBalloonPadding);
        const QFontMetrics metrics(font());
        // Each pass chops from the last space to the end, e.g. "one two three" becomes "one two";
        // with no space left the count passes the length and only " ..." remains.
        const QRect full = metrics.boundingRect(QRect(0, 0, kBalloonTextWidth, 10000), Qt::TextWordWrap, m_balloonText);
        QString shown = m_balloonText;
        if (full.height() > textRect.height()) {
            // Too long for the balloon: cut at a word and say so.
            while (!shown.isEmpty()
                   && metrics.boundingRect(QRect(0, 0, kBalloonTextWidth, 10000), Qt::TextWordWrap, shown + QStringLiteral(" ..."))
                              .height()
                          > textRect.height())
                shown.chop(std::max<qsizetype>(1, shown.size() - shown.lastIndexOf(QLatin1Char(' '))));
            shown += QStringLiteral(" ...");
        }
        painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown);
    }

    const auto it = m_animations.find(m_animation);
    const auto& animation = it != m_animations.end() ? it->second : m_animations.at(QStringLiteral("Idle"));
    const int frame = it != m_animations.end() ? m_frame : 0;
    // The figure is drawn after the balloon at its place in the window.
    painter.drawImage(characterRect().topLeft(), animation.frames.at(frame));
}

void AgentCharacter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The grab offset keeps the pressed point under the cursor while moveEvent-free dragging
        // moves the window.
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
    QWidget::mousePressEvent(event);
}

void AgentCharacter::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void AgentCharacter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent* event)
{
    popupCommandMenu(event->globalPosition().toPoint());
}

void AgentCharacter::contextMenuEvent(QContextMenuEvent* event)
{
    // Double-click and the context menu open the same command menu.
    popupCommandMenu(event->globalPos());
}

void AgentCharacter::keyPressEvent(QKeyEvent* event)
{
    // Menu or Shift+F10 opens the menu at the figure's center; Escape dismisses the balloon at
    // once; other keys go to QWidget.
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        popupCommandMenu(mapToGlobal(characterRect().center()));
    } else if (event->key() == Qt::Key_Escape) {
        m_balloonTimer.stop();
        setBalloon(QString(), false);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void AgentCharacter::addCommand(const QString& name, const QString& caption, const QString& voiceText, bool enabled,
                                bool visible)
{
    // Adding a name again replaces the old command and puts it last.
    removeCommand(name);
    m_commands.append({name, caption, voiceText, enabled, visible});
}

void AgentCharacter::removeCommand(const QString& name)
{
    m_commands.removeIf([&](const Command& command) { return command.name == name; });
}

void AgentCharacter::clearCommands() { m_commands.clear(); }

QStringList AgentCharacter::commandNames() const
{
    QStringList names;
    for (const Command& command : m_commands)
        names << command.name;
    return names;
}

QMenu* AgentCharacter::popupCommandMenu(const QPoint& globalPos)
{
    // The previous menu is deleted before a new one is built, so at most one exists.
    delete m_menu;
    m_menu = new QMenu(this);
    for (const Command& command : m_commands) {
        if (!command.visible)
            continue;
        QAction* action = m_menu->addAction(command.caption);
        action->setEnabled(command.enabled);
        const QString name = command.name;
        // The name is captured by value, so later changes to m_commands do not affect an open
        // menu.
        connect(action, &QAction::triggered, this, [this, name] { emit commandChosen(name); });
    }
    // Added whenever commands exist, even if none of them is visible.
    if (!m_commands.isEmpty())
        m_menu->addSeparator();
    // Hide is always last and queues a Hide request.
    connect(m_menu->addAction(tr("Hide")), &QAction::triggered, this, &AgentCharacter::hideCharacter);
    m_menu->popup(globalPos);
    return m_menu;
}

} // namespace velmora

// Compiled here so that this class links without the rest of the library.
#include "moc_agent_character.cpp"
