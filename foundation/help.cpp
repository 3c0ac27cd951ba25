/*
 * Finds and opens the suite's HTML help and its short context texts. HelpFilePath builds every
 * path from the install root. HelpTopicPath and the home page add to that path, and ShowHelpFile
 * hands the chosen page to the desktop's opener as a file URL, with a message box when the help is
 * missing. ContextHelpText reads "context.txt" line by line for ShowContextHelp's pop-up.
 */
#include "foundation/help.h"

#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"
#include "platform/dialogs.h"
#include "platform/shell_launcher.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QToolTip>
#include <QUrl>

namespace velmora {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void showMissingHelpBox(const QString& path)
{
    platform::MessageBoxRequest box;
    box.caption = QStringLiteral("Error");
    box.icon = platform::DialogIcon::Error;
    box.topmost = true;
    box.text = QStringLiteral("Can not find the help file: ") + path + kCrLf + kCrLf
        + QStringLiteral("To success opening this help document: ") + kCrLf
        + QStringLiteral("1, please make sure that ") + path + kCrLf
        + QStringLiteral("   is not corrupted or deleted, or ") + kCrLf
        + QStringLiteral("2, you have installed this application or component properly.") + kCrLf + kCrLf
        + QStringLiteral("Please take corrective actions and try again.");
    platform::showMessageBox(box);
}

QString homePage()
{
    return HelpFilePath() + QStringLiteral("/index.htm");
}

} // namespace

QString HelpFilePath()
{
    // InstallRoot ends in '/', so no separator is added here; any backslash in the root becomes
    // '/' so the file URL built later is well formed.
    QString path = InstallRoot() + QStringLiteral("Help/Velmora");
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString HelpTopicPath(const QString& topic)
{
    QString relative = topic;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: topic "Velmora Agent\Introduction.htm" becomes <help>/HTML/Velmora
    // Agent/Introduction.htm.
    return HelpFilePath() + QStringLiteral("/HTML/") + relative;
}

void ShowHelpFile(const QString& topic)
{
    const QString address = HelpTopicPath(topic);
    SendDebugMessage(QStringLiteral("CommUnit"), kTraceLevel, QStringLiteral("ShowHelpFile: ") + address);
    // The browser is asked first even when the help is damaged: a topic that
    // is still there opens, and the box then says what is missing.
    const QString page = QFileInfo::exists(address) ? address : homePage();
    platform::shellExecute({QStringLiteral("open"), QUrl::fromLocalFile(page).toString(), QString(), QString()});
    // The box depends on the home page alone, so a missing topic on its own opens index.htm with
    // no box; the box names the help folder, not the topic.
    if (!QFileInfo::exists(homePage()))
        showMissingHelpBox(HelpFilePath());
}

QString ContextHelpText(int contextNumber)
{
    QFile file(HelpFilePath() + QStringLiteral("/context.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The '=' in the key keeps number 12 from matching a "123=" line; the first matching line
    // wins, and each literal "\n" in its text becomes a line break.
    const QByteArray key = QByteArray::number(contextNumber) + '=';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
    return {};
}

void ShowContextHelp(int contextNumber)
{
    SendDebugMessage(QStringLiteral("CommUnit"), kTraceLevel,
                     QStringLiteral("ShowContextHelp: ") + HelpFilePath() + QStringLiteral("/context.txt#")
                         + QString::number(contextNumber));
    const QString text = ContextHelpText(contextNumber);
    // The pop-up needs a GUI application object; under a core-only application the text is looked
    // up but nothing is shown.
    if (!text.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QToolTip::showText(QCursor::pos(), text);
}

} // namespace velmora
