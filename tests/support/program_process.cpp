/*
 * Drives built programs as child processes in a sandbox's environment and working folder.
 * ProgramProcess wraps one QProcess and keeps everything read from stdout and stderr in m_out and
 * m_err, since each read empties QProcess's buffer. collect() runs in waitForFinished,
 * waitForOutput, the stop methods and the output getters. runProgram() runs a program to its end
 * with optional input, StandInProgram links the test helper under another name and reads what it
 * records, and postWithVelmoraMsg() runs velmora_msg through runProgram().
 */
#include "tests/support/program_process.h"

#include "foundation/window_messages.h"
#include "tests/support/sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

namespace velmora::test {

QString builtProgram(const QString& name)
{
    // The environment variable wins over the folder fixed at build time.
    QString folder = qEnvironmentVariable("VELMORA_TEST_BIN_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(VELMORA_BUILD_BIN_DIR);
    return folder + QLatin1Char('/') + name;
}

ProgramProcess::ProgramProcess(const Sandbox& sandbox, const QString& program, const QStringList& arguments)
    : m_program(builtProgram(program)), m_arguments(arguments)
{
    m_process.setProcessEnvironment(sandbox.processEnvironment());
    m_process.setWorkingDirectory(sandbox.path());
}

ProgramProcess::~ProgramProcess()
{
    if (running())
        killHard();
}

bool ProgramProcess::start()
{
    m_process.start(m_program, m_arguments);
    return m_process.waitForStarted(10000);
}

bool ProgramProcess::waitForFinished(int msecs)
{
    // A process that is already finished counts as success without waiting; output is gathered in
    // both cases.
    const bool finished = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(msecs);
    collect();
    return finished;
}

bool ProgramProcess::waitForCaption(const QString& caption, int msecs) const
{
    QDeadlineTimer deadline(msecs);
    while (!deadline.hasExpired()) {
        if (WindowExists(caption))
            return true;
        // An exited program can no longer show the window, so waiting ends early with false.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    // One last look once the deadline has passed.
    return WindowExists(caption);
}

bool ProgramProcess::waitForOutput(const QString& text, int msecs)
{
    QDeadlineTimer deadline(msecs);
    for (;;) {
        collect();
        // Searches all output so far, not just the newest chunk, so text printed before the call
        // is found too.
        if (QString::fromUtf8(m_out).contains(text))
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // Waits at most 100 ms at a time, so the exit and the deadline are checked again.
        m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
    }
}

void ProgramProcess::writeInput(const QByteArray& bytes)
{
    m_process.write(bytes);
    m_process.waitForBytesWritten(5000);
}

void ProgramProcess::closeInput()
{
    m_process.closeWriteChannel();
}

void ProgramProcess::killHard()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    collect();
}

void ProgramProcess::terminate()
{
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        killHard();
    collect();
}

QString ProgramProcess::standardOutput()
{
    collect();
    return QString::fromUtf8(m_out);
}

QString ProgramProcess::standardError()
{
    collect();
    return QString::fromUtf8(m_err);
}

void ProgramProcess::collect()
{
    m_out += m_process.readAllStandardOutput();
    m_err += m_process.readAllStandardError();
}

ProgramResult runProgram(const Sandbox& sandbox, const QString& program, const QStringList& arguments,
                         int msecs, const QByteArray& input)
{
    ProgramProcess process(sandbox, program, arguments);
    ProgramResult result;
    if (!process.start())
        return result;
    if (!input.isEmpty())
        process.writeInput(input);
    // Always closed, so a program reading stdin sees its end instead of waiting for more.
    process.closeInput();
    // On time-out the exit code stays -1 and out is empty; a failed start also returns -1 with
    // empty out and err.
    if (!process.waitForFinished(msecs)) {
        process.killHard();
        result.err = QStringLiteral("timed out");
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.standardOutput();
    result.err = process.standardError();
    return result;
}

StandInProgram::StandInProgram(Sandbox& sandbox, const QString& folder, const QString& programName)
    : m_record(sandbox.path() + QStringLiteral("/started-") + programName + QStringLiteral(".txt"))
{
    sandbox.setEnv("VELMORA_HELPER_ARGS_FILE", m_record);
    // False when the folder cannot be made or the link cannot be created, as when a file of that
    // name is already there.
    m_installed = QDir().mkpath(folder)
        && QFile::link(builtProgram(QStringLiteral("velmora_test_helper")), QDir(folder).filePath(programName));
}

QStringList StandInProgram::startLines(int msecs) const
{
    const QDeadlineTimer deadline(msecs);
    // Polls with qWait, which keeps this thread's events running, until the helper has written
    // anything or the time is up.
    while (QFileInfo(m_record).size() == 0 && !deadline.hasExpired())
        QTest::qWait(20);
    QFile file(m_record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

int postWithVelmoraMsg(const Sandbox& sandbox, const QString& caption, int message, qint64 wParam, qint64 lParam)
{
    // The arguments are post, the caption, then message, wParam and lParam in decimal; the result
    // is -1 when velmora_msg could not start or timed out.
    return runProgram(sandbox, QStringLiteral("velmora_msg"),
                      {QStringLiteral("post"), caption, QString::number(message), QString::number(wParam),
                       QString::number(lParam)})
        .exitCode;
}

} // namespace velmora::test
