#pragma once
// The small sliding popup of the popup way: a frameless window that slides
// in at the bottom right of the desktop, cascades when several are open, and
// goes away by itself.

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace velmora {

class NotificationPopup : public QObject {
    Q_OBJECT
public:
    explicit NotificationPopup(QObject* parent = nullptr);
    ~NotificationPopup() override;

    // Shows one more popup; returns at once.
    void Show(const QString& title, const QString& text, int width = 260, int height = 150);
    // The popups now on screen, oldest first.
    QList<QWidget*> windows() const;

    // How long a popup stays once it has slid in (8 seconds unless set).
    void setDisplayTime(int msecs);
    int displayTime() const;

    // The settings of the popup way.
    static constexpr unsigned kGradientStartColor = 16764057; // a TColor: 0x00BBGGRR
    static constexpr int kMargin = 2;
    static constexpr int kStartOffsetX = 16;
    static constexpr int kStartOffsetY = 2;
    static constexpr int kScrollSpeed = 9; // milliseconds per step of the slide

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velmora
