#pragma once
// The database manager's command line: create, backup, restore, compact and
// check without the window, for scripts and installers.

#include <QStringList>

namespace velmora {

inline constexpr int kDbToolExitFailed = 1;
inline constexpr int kDbToolExitUsage = 2;

// Runs the mode the arguments (without the program name) ask for; prints
// what it did on stdout, or one line with the reason on stderr. Returns
// the exit code: 0 on success.
int RunDbToolCommandLine(const QStringList& arguments);

} // namespace velmora
