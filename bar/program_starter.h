#pragma once
// How the launcher bar starts the suite's programs: a running copy is found
// by its caption and brought forward, otherwise the program file beside the
// bar is opened.

#include <QString>

class QWidget;

namespace velmora {

enum class BarProgram {
    Center,                // "Velmora Center..." and double-clicks
    Alert,                 // the timer and start-up; woken with WM_ShowNextReminder
    DatabaseManager,       // "Database Manager..."
    OutlookIntegration,    // "Outlook Integration..."
    ProjectIntegration,    // "Project Integration..."
    QuickBooksIntegration, // "QuickBooks Integration..."
    Configurations,        // "Configurations..."
    Tips,                  // "Show Tips..."
    Upgrade,               // the upgrade manager at start-up
};

struct BarProgramEntry {
    QString programFile; // file name in the bar's folder
    QString caption;     // of a running copy; empty: never looked for
    int message = 0;     // posted to a running copy
    QString arguments;   // Configurations: see ProgramStarter::configurationsArguments
};

class ProgramStarter {
public:
    // programFolder: where the programs lie (with a trailing '/'); default
    // the bar's own folder.
    explicit ProgramStarter(QWidget* owner = nullptr, const QString& programFolder = QString());

    void setOwner(QWidget* owner) { m_owner = owner; }
    QString programFolder() const { return m_programFolder; }

    static BarProgramEntry entry(BarProgram program);
    QString programPath(BarProgram program) const;
    // Menu entries of missing programs are hidden.
    bool programExists(BarProgram program) const;

    // Posts the entry's message to a running copy; when none answers, opens
    // the program file (a failure shows the shell's error box) and logs
    // path + " is loading ". True when a running copy was found.
    bool start(BarProgram program);

    // The arguments "Configurations..." passes: the bar's own program file in
    // the program folder (the configuration tool registers it for logon),
    // then the bar's caption.
    QString configurationsArguments() const;
    // The arguments "Show Tips..." passes.
    static QString TipsArguments();

private:
    QWidget* m_owner;
    QString m_programFolder;
};

} // namespace velmora
