#pragma once
// The check that keeps a second copy of the main program from starting, and
// this copy's answer when a second start asks it back.

#include <QObject>
#include <QPointer>

namespace velmora {

class ApplicationTitle;
class TFrmVelmora;

inline constexpr char kStartTitle[] = "Velmora Standard";

// Whether another copy still answers to this process's application title;
// if so it is asked to come back to the front and true is returned. The
// title of this process itself does not count.
bool IsAlreadyRunning();

// Brings this copy forward when a second start asks for it. A request that
// comes while start-up still runs (the database retry box) is kept until
// the main window is there.
class SecondStartAnswer : public QObject {
    Q_OBJECT
public:
    explicit SecondStartAnswer(ApplicationTitle& title, QObject* parent = nullptr);
    // The window to bring forward from now on; a kept request is answered
    // when the window is shown.
    void setMainWindow(TFrmVelmora* window);

private:
    void answer();
    void answerWhenShown();
    QPointer<TFrmVelmora> m_window;
    bool m_pending = false;
};

} // namespace velmora
