#pragma once
// The small sliding popup of the popup way: a frameless window that slides
// in at the bottom right of the desktop, cascades when several are open, and
// goes away by itself.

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

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velmora
