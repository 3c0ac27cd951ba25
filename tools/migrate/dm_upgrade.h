#pragma once
// TDMUpgrade: fetches the published release note, keeps its part from the
// "[Velmora]" marker on, and decides whether the published version is newer
// than the installed one.

#include <QString>
#include <QStringList>

namespace velmora {

inline constexpr char kReleaseNoteMarker[] = "[Velmora]";
inline constexpr char kFallbackInstalledVersion[] = "2.1";

// 1: "Version Release Note Web Path", 2: "Version Release Note Local Path",
// both under the "Auto Upgrade" key; empty when missing or unreadable.
QString ReadReleaseNotePath(int which);

// The part of a published note from the marker (exact case) to its end, as
// lines; nothing when the marker is missing.
QStringList ReleaseNoteSection(const QString& text);
// The value of the first "name=value" line, names compared without case.
QString ReleaseNoteValue(const QStringList& lines, const QString& name);

// "Version" of section "Velmora" in the installed note when it has one;
// otherwise the version the program file carries; "2.1" when neither can
// be read.
QString InstalledVersion(const QString& localNotePath, const QString& programFile);

class TDMUpgrade {
public:
    // Fetches and compares at once. programFile defaults to the running
    // program (its embedded version data).
    explicit TDMUpgrade(const QString& programFile = QString());

    bool NewVersionAvailable() const { return m_newVersionAvailable; }
    const QStringList& webContent() const { return m_webContent; }
    QString installedVersion() const { return m_installedVersion; }
    QString localNotePath() const { return m_localNotePath; }

    QString GetWebVersion() const;
    QString GetReleaseDate() const;
    QString GetIntroduction() const;
    QString GetDownloadLink() const;
    static QString GetDownloadSuggestion();

private:
    QStringList m_webContent;
    QString m_localNotePath;
    QString m_installedVersion;
    bool m_newVersionAvailable = false;
};

} // namespace velmora
