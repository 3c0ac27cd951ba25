/*
 * Builds the suite's message boxes and error reports on top of the platform dialog. Every box goes
 * through the local show helper, which fills one MessageBoxRequest; the typed and named boxes
 * differ only in caption, icon and topmost flag. Errors flow from RunReportingErrors to
 * ReportUnhandledError, which logs them with the form's class chain and then passes them to
 * CommShowException, which builds the user's text, logs it again and shows it as a warning.
 */
#include "foundation/message_boxes.h"

#include "foundation/debug_agent.h"
#include "platform/dialogs.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

namespace velmora {

namespace {

using platform::DialogButton;
using platform::DialogButtons;
using platform::DialogIcon;
using platform::MessageBoxRequest;

const QString kCrLf = QStringLiteral("\r\n");

// The defaults give a single OK button with no default button; only AskConfirm passes others.
DialogButton show(const QString& caption, const QString& text, DialogIcon icon, bool topmost,
                  DialogButtons buttons = DialogButtons::Ok, DialogButton defaultButton = DialogButton::None)
{
    MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.topmost = topmost;
    return platform::showMessageBox(request);
}

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    // An application that set no name is reported as "Velmora" in the exception log.
    return name.isEmpty() ? QStringLiteral("Velmora") : name;
}

} // namespace

void ShowMessageBox(int type, const QString& text)
{
    switch (type) {
    case mbExclamation: show(QStringLiteral("Exclamation"), text, DialogIcon::Warning, true); break;
    case mbWarning: show(QStringLiteral("Warning"), text, DialogIcon::Warning, true); break;
    case mbQuestion: show(QStringLiteral("Question"), text, DialogIcon::Question, true); break;
    case mbStop: show(QStringLiteral("Stop"), text, DialogIcon::Error, true); break;
    case mbError: show(QStringLiteral("Error"), text, DialogIcon::Error, true); break;
    case mbStopNow: show(QStringLiteral("Stop Now"), text, DialogIcon::Error, true); break;
    // mbInformation and any number outside the enum, such as 0 or 8, land here.
    default: show(QStringLiteral("Information"), text, DialogIcon::Information, true); break;
    }
}

void ShowWarning(const QString& text)
{
    show(QStringLiteral("Warning"), text, DialogIcon::Warning, true);
}

void ShowInformation(const QString& text)
{
    // The only standard box here that is not topmost.
    show(QStringLiteral("Information"), text, DialogIcon::Information, false);
}

void ShowError(const QString& text)
{
    show(QStringLiteral("Error"), text, DialogIcon::Error, true);
}

bool AskConfirm(const QString& text, bool defaultYes, bool topmost)
{
    return show(QStringLiteral("Confirm"), text, DialogIcon::Question, topmost, DialogButtons::YesNo,
                defaultYes ? DialogButton::Yes : DialogButton::No)
        == DialogButton::Yes;
}

QString CommShowException(const std::exception& error, const QString& heading, const QString& advice, bool show)
{
    // Example: heading "System Error" and message "disk full" give "System Error", CR LF, "Reason:
    // disk full"; advice, when given, follows after a blank line with the fixed closing request.
    QString text = heading + kCrLf + QStringLiteral("Reason: ") + Exception::messageOf(error);
    if (!advice.isEmpty())
        text += kCrLf + kCrLf + advice + kCrLf + kCrLf + QStringLiteral("Please take corrective actions and try again! ");
    SendDebugMessage(QStringLiteral("Comm"), kTraceLevel, QStringLiteral("CommShowException: ") + text);
    if (show)
        ShowWarning(text);
    return text;
}

void ReportUnhandledError(const QObject* form, const std::exception& error)
{
    const QString message = Exception::messageOf(error);
    QString firstLine;
    QString classList;
    if (form) {
        classList = QStringLiteral("ClassParent List: ");
        // The chain runs from the form's own class up to QObject, each name followed by ", ".
        // Without a form, both the first line and the class list stay empty.
        for (const QMetaObject* meta = form->metaObject(); meta; meta = meta->superClass())
            classList += QString::fromLatin1(meta->className()) + QStringLiteral(", ");
        firstLine = QString::fromLatin1(form->metaObject()->className()) + QStringLiteral(" raises this exception!");
    }
    // A method note names the handler at a faulting address; errors here are
    // C++ exceptions, which carry no address, so the note stays empty.
    const QString methodNote;
    SendDebugMessage(QStringLiteral("EXCEPTION"), kDiagnosticLevel,
                     firstLine + kCrLf + applicationTitle() + QStringLiteral(": ==== E X C E P T I O N====") + kCrLf
                         + message + kCrLf + QString::number(Exception::helpContextOf(error)) + kCrLf + classList
                         + kCrLf + methodNote);
    CommShowException(error, QStringLiteral("System Error"), QString(), true);
}

bool RunReportingErrors(const QObject* form, const std::function<void()>& work)
{
    // Only std::exception and types derived from it are caught; anything else the work throws
    // leaves this function.
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        ReportUnhandledError(form, error);
        return false;
    }
}

} // namespace velmora
