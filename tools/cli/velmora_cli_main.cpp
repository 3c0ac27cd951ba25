// velmora_cli: the agenda of a range of days from the command line, read
// from the database file without changing it.

#include "datastore/agenda.h"
#include "datastore/connection_string.h"
#include "datastore/db_connection.h"
#include "datastore/recurrence_info.h"
#include "foundation/date_time.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void printLine(FILE* stream, const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int usage(const QString& problem)
{
    printLine(stderr, QStringLiteral("velmora_cli: %1").arg(problem));
    printLine(stderr, QStringLiteral("Usage: velmora_cli agenda FROM TO [--user USERID] [--db PATH]\n"
                                     "  FROM, TO       first and last day, as YYYY-MM-DD\n"
                                     "  --user USERID  only the items of that user\n"
                                     "  --db PATH      the database file (default: the installed one)"));
    return kExitUsage;
}

// The day a FROM or TO argument names, or why it names none.
struct ParsedDay {
    std::optional<velmora::DateTime> day;
    QString problem;
};

ParsedDay parseDay(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {std::nullopt, QStringLiteral("%1: days are written YYYY-MM-DD, e.g. 2024-03-01").arg(text)};
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    if (year == 0)
        return {std::nullopt, QStringLiteral("%1 does not exist: the years begin at 0001").arg(text)};
    if (month < 1 || month > 12)
        return {std::nullopt, QStringLiteral("%1 does not exist: there is no month %2; months run from 01 to 12")
                                  .arg(text, match.captured(2))};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {std::nullopt, QStringLiteral("%1 does not exist: %2-%3 has %4 days")
                                  .arg(text, match.captured(1), match.captured(2))
                                  .arg(QDate(year, month, 1).daysInMonth())};
    if (velmora::DateTime::fromDate(date) > velmora::SearchLimitDay())
        return {std::nullopt, QStringLiteral("%1 lies after %2, the last day the calendar holds; "
                                             "end the range on or before it")
                                  .arg(text, velmora::SearchLimitDay().date().toString(Qt::ISODate))};
    return {velmora::DateTime::fromDate(date), QString()};
}

// Standard output through a buffer of a few pages; a write that fails
// (a full disk, a closed pipe) is remembered and reported at the end.
class AgendaOutput {
public:
    void add(const velmora::AgendaEntry& entry)
    {
        velmora::AppendAgendaLine(m_buffer, entry);
        if (m_buffer.size() >= kFlushAt)
            flush();
    }
    // True when every line reached the output.
    bool finish()
    {
        flush();
        if (!m_failed && std::fflush(stdout) != 0)
            fail();
        return !m_failed;
    }
    // The system's reason for the first failed write.
    int error() const { return m_error; }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    void flush()
    {
        if (!m_failed && !m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout) != m_buffer.size())
            fail();
        m_buffer.clear();
    }
    void fail()
    {
        m_failed = true;
        m_error = errno;
    }

    std::string m_buffer;
    bool m_failed = false;
    int m_error = 0;
};

// The file opened for reading only: the agenda never changes it.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        m_db = velmora::platform::openSqliteForReading(path, velmora::DbConnection::kBusyTimeoutMs);
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst();

    if (arguments.isEmpty() || arguments.first() != QLatin1String("agenda"))
        return usage(QStringLiteral("expected the command \"agenda\""));
    QStringList days;
    std::optional<qint64> userId;
    QString path;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--user") || argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("%1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--db")) {
                path = value;
                continue;
            }
            bool ok = false;
            const qint64 id = value.toLongLong(&ok);
            if (!ok)
                return usage(QStringLiteral("the user must be a number: %1").arg(value));
            userId = id;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(argument));
        } else {
            days << argument;
        }
    }
    if (days.size() != 2)
        return usage(QStringLiteral("expected FROM and TO"));
    const ParsedDay from = parseDay(days[0]);
    if (!from.day)
        return usage(from.problem);
    const ParsedDay to = parseDay(days[1]);
    if (!to.day)
        return usage(to.problem);
    if (*to.day < *from.day)
        return usage(QStringLiteral("FROM lies after TO"));

    if (path.isEmpty())
        path = velmora::GetDefaultDatabasePath(QString::fromLatin1(velmora::kDatabaseFileName));
    if (!QFileInfo(path).isFile()) {
        printLine(stderr, QStringLiteral("velmora_cli: no database file at %1").arg(path));
        return kExitFailed;
    }
    try {
        ReadOnlyDatabase database(path);
        AgendaOutput output;
        velmora::ForEachAgendaEntry(database.handle(), *from.day, *to.day, userId,
                                    [&](const velmora::AgendaEntry& entry) {
                                        output.add(entry);
                                        return true;
                                    });
        if (!output.finish()) {
            printLine(stderr, QStringLiteral("velmora_cli: the agenda could not be written in full (%1); "
                                             "check where the output goes (free space, the receiving program)")
                                  .arg(QString::fromLocal8Bit(std::strerror(output.error()))));
            return kExitFailed;
        }
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(velmora::Exception::messageOf(error)));
        return kExitFailed;
    }
}
