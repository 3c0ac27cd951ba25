#pragma once
// AgentCharacter: an animated character on the desktop. It is loaded from a
// folder holding character.json and frame images, plays named animations in
// order, speaks through the voice layer with a speech balloon, can be dragged,
// and offers its commands on a menu (right-click, double-click, Menu key).

#include "foundation/agent_character_list.h"

#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QList>
#include <QPoint>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

class QMenu;

namespace velmora {

namespace platform {
class SpeechVoice;
}

class AgentCharacter : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDescriptorName = QString::fromLatin1(kAgentDescriptorFileName);
    // The animations every character must have.
    static QStringList requiredAnimations();
    // Where the settings' path of a character leads: a relative one is read
    // below the install root's Agents folder.
    static QString resolvedPath(const QString& path);

    // Loads the character of a folder, or of the folder of a character.json
    // named directly. Raises velmora::Exception saying what is wrong.
    explicit AgentCharacter(const QString& path, QWidget* parent = nullptr);
    ~AgentCharacter() override;

    QString characterName() const { return m_name; }
    QString folder() const { return m_folder; }
    QSize frameSize() const { return m_frameSize; }
    QStringList animationNames() const;
    // The frame files of an animation, relative to the folder.
    QStringList frameFiles(const QString& animation) const;

    // Requests run one after the other, like a queue of things to do.
    void showCharacter(); // the "Show" animation, made visible first
    void hideCharacter();
    void play(const QString& animation); // raises for an unknown name
    void speak(const QString& text);     // balloon and voice
    void stopAll();                      // drops queued requests; back to idle
    bool isBusy() const; // something other than idling is going on or queued

    QString currentAnimation() const { return m_animation; }
    QString currentFrameFile() const;

    bool isBalloonVisible() const { return m_balloonVisible; }
    QString balloonText() const { return m_balloonText; }
    QRect balloonRect() const { return m_balloonRect; } // in widget coordinates; empty when hidden

    void setLanguage(const QString& language) { m_language = language; }
    QString language() const { return m_language; }

    // The commands offered on the menu; choosing one emits commandChosen.
    void addCommand(const QString& name, const QString& caption, const QString& voiceText, bool enabled = true,
                    bool visible = true);
    void removeCommand(const QString& name);
    void clearCommands();
    QStringList commandNames() const;
    // Builds the menu of the visible commands and pops it up at a screen point.
    QMenu* popupCommandMenu(const QPoint& globalPos);

signals:
    void commandChosen(const QString& name);
    void frameShown(const QString& animation, int frameIndex);
    void animationFinished(const QString& animation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Animation {
        QStringList files;
        QList<QImage> frames;
        QList<QRegion> masks; // where each frame is opaque enough to click
        int interval = 100;
        bool loop = false;
    };
    struct Command {
        QString name;
        QString caption;
        QString voiceText;
        bool enabled = true;
        bool visible = true;
    };
    struct Request {
        enum Kind { Show, Hide, Play, Speak } kind;
        QString value;
    };

    void loadDescriptor(const QString& path);
    void enqueue(Request request);
    void runNext();
    void startAnimation(const QString& name);
    void advanceFrame();
    void startSpeaking(const QString& text);
    void finishSpeaking();
    void say(const QString& text);
    void setBalloon(const QString& text, bool visible);
    void updateGeometryForBalloon(const QPoint& characterOnScreen);
    QSize balloonSize() const;
    QRect characterRect() const { return m_characterRect; }
    QPainterPath balloonPath() const;
    void updateMask();
    void placeOnFirstShow();

    QString m_folder;
    QString m_name;
    QSize m_frameSize;
    std::map<QString, Animation> m_animations;

    QQueue<Request> m_requests;
    bool m_running = false; // a request other than idling is in progress
    QString m_animation;
    int m_frame = 0;
    QTimer m_frameTimer;
    QTimer m_balloonTimer;  // hides the balloon once the text had time to be read
    QTimer m_speakTimer;    // checks whether the voice has finished
    int m_speakTicks = 0;
    bool m_speaking = false;

    bool m_balloonVisible = false;
    QRect m_balloonRect;    // widget coordinates
    QRect m_characterRect;  // widget coordinates
    QString m_balloonText;

    QString m_language;
    QList<Command> m_commands;
    QMenu* m_menu = nullptr;

    std::unique_ptr<platform::SpeechVoice> m_voice;
    bool m_voiceFailed = false;

    bool m_placed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace velmora
