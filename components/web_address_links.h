#pragma once
// Web addresses in a text area behave as links: over one the mouse shows the
// hand, and a left click selects the address and hands it to the desktop
// with the verb "open". The text itself stays plain; addresses are found
// where the mouse is, so nothing has to be marked while typing.

#include <QObject>
#include <QString>

class QTextEdit;
class QPoint;

namespace velmora {

class WebAddressLinks : public QObject {
    Q_OBJECT
public:
    // Watches the text area's viewport; owned by the text area.
    static WebAddressLinks* attach(QTextEdit* edit);

    // The address under the viewport point, and where it starts and ends in
    // the document; empty when there is none.
    struct Hit {
        QString address;
        int start = -1;
        int end = -1;
    };
    Hit addressAt(const QPoint& viewportPoint) const;

    // What the click does: selects the address and opens it.
    void open(const Hit& hit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WebAddressLinks(QTextEdit* edit);
    QTextEdit* m_edit;
};

// The web address that covers the text position, with its bounds; a link
// starts with a scheme (http://, https://, ftp://, mailto:) or "www.".
WebAddressLinks::Hit WebAddressInText(const QString& text, int position);

} // namespace velmora
