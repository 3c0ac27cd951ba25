/*
 * Decides whether a newer release has been published. The constructor reads two paths from the
 * "Auto Upgrade" settings key, fetches the web note and keeps only its lines from the marker on.
 * It then reads the installed version from the local note, or from the program file's version
 * data, and compares the two. The kept lines are the only state the getters share: each getter
 * rescans them for its own name=value line, so every value comes from the one fetch made at
 * construction. An empty or failed fetch leaves no lines and an empty web version, so no upgrade
 * is offered.
 */
#include "tools/migrate/dm_upgrade.h"

#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"
#include "foundation/settings_batch.h"
#include "foundation/upgrade_settings.h"
#include "foundation/version_info.h"
#include "tools/migrate/version_order.h"
#include "tools/migrate/web_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMUpgrade");

} // namespace

QString ReadReleaseNotePath(int which)
{
    QString path;
    // Any `which` other than 1 or 2 reads nothing and returns an empty path, even though `name`
    // still holds the local key.
    const QString name = which == 1 ? QStringLiteral("Version Release Note Web Path")
                                    : QStringLiteral("Version Release Note Local Path");
    if (which == 1 || which == 2) {
        readSettingsBatch(kChannel, AutoUpgradeKey(), QStringLiteral("Failed to get release note path from Registry."),
                          [&](RegistryKey& key) { path = key.readString(name); });
    }
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("GetINIFilePathFromReg, Result: ") + path);
    return path;
}

QStringList ReleaseNoteSection(const QString& text)
{
    const qsizetype marker = text.indexOf(QLatin1String(kReleaseNoteMarker), 0, Qt::CaseSensitive);
    if (marker < 0)
        return {};
    // "\r\n" is tried first, so a Windows line end splits once instead of giving a line plus an
    // empty one.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.mid(marker).split(lineEnd);
    // Only one trailing empty line is dropped: "[Velmora]\r\nVersion=3.1\r\n" splits into
    // "[Velmora]", "Version=3.1" and "", and the last one goes.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReleaseNoteValue(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // `equals > 0` skips lines that begin with '=' because they have no name. The line "
        // Version = 3.1 " matches "version" and yields "3.1".
        if (equals > 0 && line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

QString InstalledVersion(const QString& localNotePath, const QString& programFile)
{
    if (!localNotePath.isEmpty() && QFileInfo(localNotePath).isFile()) {
        const QString version = ConfigIni(localNotePath).readString(QStringLiteral("Velmora"), QStringLiteral("Version"));
        // A blank value falls through to the program file's version instead of being returned.
        if (!version.trimmed().isEmpty())
            return version.trimmed();
    }
    // Without an installed note the program's own version is the installed
    // one; a fixed older number would offer the running version as an upgrade.
    try {
        return TVerInfoRes(programFile).FileVersionText();
    } catch (const std::exception& error) {
        SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("No version data in ") + programFile
                                                    + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        return QString::fromLatin1(kFallbackInstalledVersion);
    }
}

TDMUpgrade::TDMUpgrade(const QString& programFile)
{
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("DataModuleCreate, Start to run: Velmora"));
    // The fetch is synchronous, so construction blocks for as long as the fetch time-out allows.
    m_webContent = ReleaseNoteSection(FetchWebText(ReadReleaseNotePath(1)));
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("DataModuleCreate, slWebContent.Text: ") + m_webContent.join(QStringLiteral("\r\n")));

    m_localNotePath = ReadReleaseNotePath(2);
    m_installedVersion = InstalledVersion(
        m_localNotePath, programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile);
    // An empty or non-numeric web version is never newer, so a failed fetch always leaves
    // m_newVersionAvailable false.
    m_newVersionAvailable = IsNewerVersion(GetWebVersion(), m_installedVersion);
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("DataModuleCreate, web version %1, installed version %2, newer: %3")
                         .arg(GetWebVersion(), m_installedVersion,
                              m_newVersionAvailable ? QStringLiteral("yes") : QStringLiteral("no")));
}

QString TDMUpgrade::GetWebVersion() const { return ReleaseNoteValue(m_webContent, QStringLiteral("Version")); }
QString TDMUpgrade::GetReleaseDate() const { return ReleaseNoteValue(m_webContent, QStringLiteral("ReleaseDate")); }
QString TDMUpgrade::GetIntroduction() const { return ReleaseNoteValue(m_webContent, QStringLiteral("Introduction")); }
QString TDMUpgrade::GetDownloadLink() const { return ReleaseNoteValue(m_webContent, QStringLiteral("DownloadLink")); }

QString TDMUpgrade::GetDownloadSuggestion()
{
    return QStringLiteral("Recommend you to use netants or flashget to download our software. Netants or flashget is "
                          "a download manager designed to maximize downloading by making multiple FTP or HTTP "
                          "connections.");
}

} // namespace velmora
