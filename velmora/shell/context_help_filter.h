#pragma once
// The application-wide help handler: a control's context number (its
// "helpContext" property, or its nearest parent's) answers What's This with
// the context pop-up help.

#include <QObject>

namespace velmora {

inline constexpr char kHelpContextProperty[] = "helpContext";

class ContextHelpFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // 0 when neither the widget nor a parent has one.
    static int helpContextOf(const QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora
