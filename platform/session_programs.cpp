/*
 * Finds a session's processes by scanning /proc for an exact VELMORA_SESSION entry in each
 * environment. It ends them with SIGTERM, then repeats the scan every 20 ms for up to three
 * seconds and sends SIGKILL to whatever is still found.
 */
#include "platform/session_programs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace velmora::platform {

QList<pid_t> ProgramsOfSession(const QString& sessionFolder)
{
    const QByteArray wanted = "VELMORA_SESSION=" + QFile::encodeName(sessionFolder);
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber || pid == getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        // The environment is NUL-separated and an entry must match whole, so a folder that merely
        // begins with the session's path does not count. A process whose environ cannot be opened
        // is skipped.
        if (environ.readAll().split('\0').contains(wanted))
            found.append(pid);
    }
    return found;
}

void EndProgramsOfSession(const QString& sessionFolder)
{
    QList<pid_t> running = ProgramsOfSession(sessionFolder);
    if (running.isEmpty())
        return;
    for (pid_t pid : running)
        kill(pid, SIGTERM);
    QDeadlineTimer deadline(3000);
    while (!running.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(20);
        running = ProgramsOfSession(sessionFolder);
    }
    for (pid_t pid : running)
        kill(pid, SIGKILL);
}

} // namespace velmora::platform
