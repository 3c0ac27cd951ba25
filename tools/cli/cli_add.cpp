/*
 * Adds one appointment from the command line: the arguments are parsed and checked, the database
 * file and any named user are confirmed, and only then is the appointment written through a
 * writable connection. Bad input returns kExitUsage through refuse, with nothing written. A
 * missing database file, a failed write or any thrown exception returns kExitFailed. On success
 * the new task id is the only line printed to standard output, after which the appointment is
 * announced.
 */
#include "tools/cli/cli_add.h"

#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "tools/cli/cli_common.h"
#include "velmora/calendar/quick_appointment.h"
#include "velmora/shell/dm_velmora.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::cli {

namespace {

// Bad input is told in one line, and nothing is written.
int refuse(const QString& problem)
{
    printLine(stderr, QStringLiteral("velmora_cli add: %1").arg(problem));
    return kExitUsage;
}

std::optional<DateTime> parseStart(const QString& text)
{
    // The pattern pins the exact shape, so "2027-03-01 09:30" passes while "2027-3-1 9:30" or a
    // trailing second is turned away before any date parsing.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    // fromString rejects impossible times such as 25:00, and the first ten characters must also
    // pass parseDay, the same day check the other commands use.
    if (!moment.isValid() || !parseDay(text.left(10)).day)
        return std::nullopt;
    return DateTime::fromQDateTime(moment);
}

std::optional<int> positiveMinutes(const QString& text, bool zeroAllowed)
{
    bool ok = false;
    const int minutes = text.toInt(&ok);
    // toInt fails on non-digits and on overflow. The upper bound is 366 × 1440 = 527040 minutes,
    // one leap year. Zero passes only when zeroAllowed, so a reminder can fall at the start but a
    // length cannot be zero.
    if (!ok || minutes < 0 || (minutes == 0 && !zeroAllowed) || minutes > 366 * 1440)
        return std::nullopt;
    return minutes;
}

bool userExists(const QString& path, qint64 userId)
{
    const auto db = DbConnection::openForReading(path);
    // A count above zero means the id is present; the read-only connection closes when db goes out
    // of scope.
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = ?1"), {userId}).toLongLong() > 0;
}

} // namespace

int runAdd(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    // The dispatcher has already matched "add" as the first argument, so two entries are dropped.
    arguments.removeFirst(); // the program
    arguments.removeFirst(); // "add"

    QuickAppointment appointment;
    QString database;
    QStringList positional;
    // Options may sit anywhere among the positional arguments. A value-taking option always
    // consumes the next argument, so "--remind --all-day" reads "--all-day" as minutes and is
    // refused.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--all-day")) {
            appointment.allDay = true;
        } else if (argument == QLatin1String("--remind") || argument == QLatin1String("--user")
                   || argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("%1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--db")) {
                database = value;
            } else if (argument == QLatin1String("--remind")) {
                appointment.remindMinutes = positiveMinutes(value, true);
                if (!appointment.remindMinutes)
                    return refuse(QStringLiteral("--remind takes the minutes before the start, 0 or more: %1")
                                      .arg(value));
            } else {
                bool ok = false;
                // A userId of 0 stands for "no user" and skips the check further down, which is
                // why zero and negatives are refused here.
                appointment.userId = value.toLongLong(&ok);
                if (!ok || appointment.userId <= 0)
                    return refuse(QStringLiteral("the user must be a number: %1").arg(value));
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("unknown option %1").arg(argument));
        } else {
            positional << argument;
        }
    }
    // A subject with spaces must arrive quoted as one argument, or the count of three fails.
    if (positional.size() != 3)
        return refuse(QStringLiteral("expected START (\"YYYY-MM-DD HH:MM\"), MINUTES and SUBJECT"));
    const std::optional<DateTime> start = parseStart(positional[0]);
    if (!start)
        return refuse(QStringLiteral("%1: the start is written \"YYYY-MM-DD HH:MM\", e.g. \"2027-03-01 09:30\"")
                          .arg(positional[0]));
    const std::optional<int> minutes = positiveMinutes(positional[1], false);
    if (!minutes)
        return refuse(QStringLiteral("MINUTES must be a whole number above 0: %1").arg(positional[1]));
    if (positional[2].trimmed().isEmpty())
        return refuse(QStringLiteral("the subject is empty"));
    appointment.start = *start;
    appointment.minutes = *minutes;
    appointment.subject = positional[2].trimmed();

    const QString path = databasePathOr(database);
    // A missing file counts as a failure, not a usage error.
    if (!QFileInfo(path).isFile()) {
        printLine(stderr, QStringLiteral("velmora_cli: no database file at %1").arg(path));
        return kExitFailed;
    }
    const StandardErrorDialogs dialogs;
    try {
        // The user is looked up on its own read-only connection before the writable one is opened.
        if (appointment.userId != 0 && !userExists(path, appointment.userId))
            return refuse(QStringLiteral("there is no user %1").arg(appointment.userId));
        TDMVelmora dm(DbConnection::open(path));
        const qint64 taskId = AddQuickAppointment(dm, appointment);
        // A task id of 0 means the appointment was not stored.
        if (taskId == 0) {
            printLine(stderr, QStringLiteral("velmora_cli: the appointment could not be written"));
            return kExitFailed;
        }
        printLine(stdout, QString::number(taskId));
        AnnounceNewAppointment(taskId);
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace velmora::cli
