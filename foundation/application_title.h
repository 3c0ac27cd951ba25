#pragma once
// The process's application title: the caption under which the program as a
// whole answers on the window bus (another copy finds it there and asks it to
// come back to the front).

#include <QObject>
#include <QString>

namespace velmora {

namespace platform {
class WindowBusListener;
}

class ApplicationTitle : public QObject {
    Q_OBJECT
public:
    // The process's one title; made on first use (owned by the application
    // object when one exists).
    static ApplicationTitle& instance();
    // The current title; empty before any was set.
    static QString text();

    QString title() const { return m_title; }
    bool isListening() const;
    // Changes the title and answers on the bus under it. Without listen the
    // title only stops answering, for when a window with the same caption
    // listens itself. False when another live listener holds the title.
    bool set(const QString& title, bool listen = true);
    // The single-instance check: whether another copy still answers to this
    // title (ours does not count); if so it is asked to come back to the
    // front (WM_SYSCOMMAND, SC_RESTORE) and true is returned.
    bool restoreOtherCopy();

signals:
    // Another copy asked this one to come back (WM_SYSCOMMAND, SC_RESTORE).
    void restoreRequested();

private:
    explicit ApplicationTitle(QObject* parent);
    ~ApplicationTitle() override;
    void onPosted(int message, qint64 wParam, qint64 lParam);

    QString m_title;
    platform::WindowBusListener* m_listener = nullptr;
};

} // namespace velmora
