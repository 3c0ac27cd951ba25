#pragma once
// The programs of one bus session: every process whose environment names
// the session folder, that is every program started in it and every
// program those started in turn (the bar, the tips viewer, the alert).

#include <QList>
#include <QString>

#include <sys/types.h>

namespace velmora::platform {

// Running processes of the session, this one left out.
QList<pid_t> ProgramsOfSession(const QString& sessionFolder);
// Asks each to end (SIGTERM), waits up to three seconds, then kills what is
// left. For tests and benchmarks, which must leave nothing of ours behind.
void EndProgramsOfSession(const QString& sessionFolder);

} // namespace velmora::platform
