/*
 * Routes every message box through one function, which uses the first of these that applies: an
 * installed in-process handler, a scripted answer logged to the VELMORA_DIALOGS file, a real
 * QMessageBox, or the default button printed to stderr. Scripted answers come from
 * VELMORA_DIALOG_ANSWERS and are taken one per box through a process-wide counter guarded by a
 * mutex. dialogLogLine writes the log format and parseDialogLogLine reads it back; the escaping
 * keeps tabs and newlines in a caption or text from breaking the three tab-separated fields.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// Atomic, so a handler installed on one thread is seen whole by a box shown on another; the
// pointer is not owned.
std::atomic<DialogHandler*> g_handler{nullptr};

struct ScriptedAnswers {
    std::mutex mutex;
    // Index of the next answer to take; it only grows, so each answer in the list is used at most
    // once per process.
    int next = 0;
};

ScriptedAnswers& scriptedAnswers()
{
    static ScriptedAnswers answers;
    return answers;
}

QStringList splitAnswers(const QString& text)
{
    // Commas and whitespace both separate answers and empty pieces are dropped: "yes, ,no" gives
    // yes and no.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// "file:PATH" answers from a file that a test may still be writing: a box
// waits until the file holds its answer, so that the test can change the
// world (put a database back) before it answers.
QStringList answersFromFile(const QString& path, int wanted)
{
    QElapsedTimer waited;
    waited.start();
    constexpr int kLongestWaitMs = 30000;
    for (;;) {
        QFile file(path);
        QStringList answers;
        if (file.open(QIODevice::ReadOnly))
            answers = splitAnswers(QString::fromUtf8(file.readAll()));
        // Returns once the file holds an answer at index wanted, or after 30 seconds with whatever
        // it holds, which then leaves the box to its default.
        if (answers.size() > wanted || waited.elapsed() > kLongestWaitMs)
            return answers;
        // Like a real modal box, keep the program answering while it waits.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Sleeps between reads so the loop does not spin on the file.
        QThread::msleep(20);
    }
}

// The next scripted answer of this process, if any is left.
std::optional<QString> takeScriptedAnswer()
{
    // Read on every call, so a change to the variable takes effect at the next box.
    const QString source = qEnvironmentVariable("VELMORA_DIALOG_ANSWERS");
    auto& state = scriptedAnswers();
    // The lock also covers the wait on the file, so a second box waits behind the first instead of
    // taking the same index.
    std::lock_guard lock(state.mutex);
    const QStringList answers = source.startsWith(QLatin1String("file:"))
        ? answersFromFile(source.mid(5), state.next)
        : splitAnswers(source);
    if (state.next >= answers.size())
        return std::nullopt;
    // Taking an answer advances the counter even when scriptedAnswer then rejects the name, so a
    // bad answer is still used up.
    return answers.at(state.next++).trimmed();
}

DialogButton scriptedAnswer(const MessageBoxRequest& request)
{
    const DialogButton fallback = defaultButtonOf(request);
    const auto name = takeScriptedAnswer();
    if (!name)
        return fallback;
    const auto button = dialogButtonFromName(*name);
    // An unknown name, or a button the box does not offer such as "retry" on a Yes/No box, yields
    // the default button.
    if (!button || !buttonsOf(request.buttons).contains(*button))
        return fallback;
    return *button;
}

void appendToLog(const QString& path, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // The mode 0600 applies only when the file is created; if the log cannot be opened the line is
    // dropped and the answer still stands.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write with O_APPEND: lines of several processes never interleave.
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
}

QMessageBox::StandardButton toQt(DialogButton button)
{
    switch (button) {
    case DialogButton::Ok: return QMessageBox::Ok;
    case DialogButton::Cancel: return QMessageBox::Cancel;
    case DialogButton::Yes: return QMessageBox::Yes;
    case DialogButton::No: return QMessageBox::No;
    case DialogButton::Abort: return QMessageBox::Abort;
    case DialogButton::Retry: return QMessageBox::Retry;
    case DialogButton::Ignore: return QMessageBox::Ignore;
    case DialogButton::None: break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon toQt(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::None: return QMessageBox::NoIcon;
    case DialogIcon::Information: return QMessageBox::Information;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Question: return QMessageBox::Question;
    case DialogIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A real box can only be shown, and answered, on a real screen.
bool canShowRealBox()
{
    // Without a QApplication, for example under a plain QCoreApplication or QGuiApplication, no
    // widget can be created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // The offscreen and minimal platforms have no screen a person could answer on.
    return QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal");
}

DialogButton showRealBox(const MessageBoxRequest& request)
{
    // Created with NoButton, then each offered button is added in order, so the box shows exactly
    // the request's buttons.
    QMessageBox box(toQt(request.icon), request.caption, request.text, QMessageBox::NoButton, request.owner);
    for (DialogButton button : buttonsOf(request.buttons))
        box.addButton(toQt(button));
    box.setDefaultButton(toQt(defaultButtonOf(request)));
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // exec() returns the chosen standard button, which the loop below maps back through toQt.
    const int chosen = box.exec();
    for (DialogButton button : buttonsOf(request.buttons))
        if (toQt(button) == chosen)
            return button;
    // Closed with Esc or the title bar: Cancel or No where offered, else the default.
    const auto offered = buttonsOf(request.buttons);
    if (offered.contains(DialogButton::Cancel))
        return DialogButton::Cancel;
    if (offered.contains(DialogButton::No))
        return DialogButton::No;
    return defaultButtonOf(request);
}

QString escaped(QString text)
{
    // The backslash is replaced first; replacing it last would double the backslashes the other
    // replacements add.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

QString unescaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept as is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('t'))
            result += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            result += QLatin1Char('\r');
        else if (next == QLatin1Char('n'))
            result += QLatin1Char('\n');
        else
            result += next;
    }
    return result;
}

} // namespace

QList<DialogButton> buttonsOf(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok: return {DialogButton::Ok};
    case DialogButtons::OkCancel: return {DialogButton::Ok, DialogButton::Cancel};
    case DialogButtons::YesNo: return {DialogButton::Yes, DialogButton::No};
    case DialogButtons::YesNoCancel: return {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
    case DialogButtons::RetryCancel: return {DialogButton::Retry, DialogButton::Cancel};
    case DialogButtons::AbortRetryIgnore: return {DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore};
    }
    // An out-of-range value is treated like a plain OK box.
    return {DialogButton::Ok};
}

DialogButton defaultButtonOf(const MessageBoxRequest& request)
{
    const auto offered = buttonsOf(request.buttons);
    if (request.defaultButton != DialogButton::None && offered.contains(request.defaultButton))
        return request.defaultButton;
    // buttonsOf never returns an empty list, so first() always has an element.
    return offered.first();
}

DialogButton showMessageBox(const MessageBoxRequest& request)
{
    // An installed handler takes precedence over both environment variables.
    if (DialogHandler* handler = g_handler.load())
        return handler->answer(request);

    const QString logPath = qEnvironmentVariable("VELMORA_DIALOGS");
    // An empty or unset VELMORA_DIALOGS turns scripting off, and VELMORA_DIALOG_ANSWERS is then
    // not read at all.
    if (!logPath.isEmpty()) {
        const DialogButton answer = scriptedAnswer(request);
        appendToLog(logPath, dialogLogLine(request.caption, request.text, answer));
        return answer;
    }
    if (canShowRealBox())
        return showRealBox(request);

    // Nobody can answer: say what the box said and take its default.
    const DialogButton answer = defaultButtonOf(request);
    std::fprintf(stderr, "[%s] %s -> %s\n", qPrintable(request.caption), qPrintable(request.text),
                 qPrintable(dialogButtonName(answer)));
    return answer;
}

void installDialogHandler(DialogHandler* handler)
{
    g_handler.store(handler);
}

QString dialogButtonName(DialogButton button)
{
    switch (button) {
    case DialogButton::None: return QStringLiteral("none");
    case DialogButton::Ok: return QStringLiteral("ok");
    case DialogButton::Cancel: return QStringLiteral("cancel");
    case DialogButton::Yes: return QStringLiteral("yes");
    case DialogButton::No: return QStringLiteral("no");
    case DialogButton::Abort: return QStringLiteral("abort");
    case DialogButton::Retry: return QStringLiteral("retry");
    case DialogButton::Ignore: return QStringLiteral("ignore");
    }
    return QStringLiteral("none");
}

std::optional<DialogButton> dialogButtonFromName(const QString& name)
{
    // None is not in the list, so "none" in a script is an unknown name and the box falls back to
    // its default.
    for (DialogButton button : {DialogButton::Ok, DialogButton::Cancel, DialogButton::Yes, DialogButton::No,
                                DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore})
        if (name.compare(dialogButtonName(button), Qt::CaseInsensitive) == 0)
            return button;
    return std::nullopt;
}

QString dialogLogLine(const QString& caption, const QString& text, DialogButton answer)
{
    return escaped(caption) + QLatin1Char('\t') + escaped(text) + QLatin1Char('\t') + dialogButtonName(answer);
}

std::optional<LoggedDialog> parseDialogLogLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // A line written by dialogLogLine has exactly two tabs because tabs in the caption and text
    // were escaped; any other count is rejected. The answer field is a plain button name, so it is
    // not unescaped.
    if (fields.size() != 3)
        return std::nullopt;
    return LoggedDialog{unescaped(fields[0]), unescaped(fields[1]), fields[2]};
}

} // namespace velmora::platform
