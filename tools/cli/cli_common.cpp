/*
 * Helpers that each velmora_cli command calls before and around its work. printLine writes a line
 * as UTF-8 to a stream. usage prints a problem and the full synopsis and yields exit code 2.
 * parseDay turns a YYYY-MM-DD argument into a DateTime, or into a sentence naming what is wrong.
 * databasePathOr, databaseFileExists and outputFolderExists are the checks a command runs before
 * opening anything, and each reports its own failure on standard error. StandardErrorDialogs
 * registers itself as the platform dialog handler for its lifetime, so boxes shown through that
 * handler get an answer without a person.
 */
#include "tools/cli/cli_common.h"

#include "datastore/connection_string.h"
#include "datastore/recurrence_info.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::cli {

void printLine(FILE* stream, const QString& text)
{
    // The newline is appended before encoding, so the text and its end go out in one fputs call.
    // The result of fputs is not checked here; the tasks command checks with a final fflush
    // instead.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int usage(const QString& problem)
{
    printLine(stderr, QStringLiteral("velmora_cli: %1").arg(problem));
    printLine(stderr, QStringLiteral("Usage: velmora_cli agenda FROM TO [--user USERID] [--db PATH]\n"
                                     "       velmora_cli print WHAT OUT.pdf [--date YYYY-MM-DD] [--db PATH]\n"
                                     "       velmora_cli export FORMAT FROM TO OUT [--table] [--db PATH]\n"
                                     "       velmora_cli add \"YYYY-MM-DD HH:MM\" MINUTES SUBJECT [--remind MINUTES] [--all-day]\n"
                                     "                       [--user USERID] [--db PATH]\n"
                                     "       velmora_cli tasks [VIEW] [--db PATH]\n"
                                     "       velmora_cli import FILE [--db PATH]\n"
                                     "       velmora_cli export KIND FORMAT OUT [--db PATH]\n"
                                     "  FROM, TO       first and last day, as YYYY-MM-DD\n"
                                     "  --user USERID  only the items of that user\n"
                                     "  WHAT           what to print: the calendar's day, week, month or year, or the list\n"
                                     "                 tasks, appointments, notes, locations, regions, resources or holidays\n"
                                     "  VIEW           the task list's view, 1 to 8 (default 2, Detailed List)\n"
                                     "  FORMAT         xlsx, txt, html or xml: the calendar's events starting FROM..TO\n"
                                     "  --table        one row per event instead of a list of items\n"
                                     "  OUT.pdf        the PDF file to write\n"
                                     "  --date DAY     the day whose period a calendar view prints (default: today)\n"
                                     "  FILE           an .ics, .vcs, .vcf, .csv, .tsv or .txt file to import\n"
                                     "  KIND FORMAT    contacts, appointments, tasks or notes as csv, tsv, xlsx,\n"
                                     "                 vcf (contacts) or ics (appointments, tasks, notes)\n"
                                     "  --db PATH      the database file (default: the installed one)"));
    // Callers return this value directly, so a usage error ends the process with 2, as opposed to
    // the 1 of kExitFailed.
    return kExitUsage;
}

ParsedDay parseDay(const QString& text)
{
    // The pattern is static, so it is compiled once. The anchors reject extra text, so "
    // 2024-03-01" and "2024-3-1" both fail the shape test and get the format hint.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {std::nullopt, QStringLiteral("%1: days are written YYYY-MM-DD, e.g. 2024-03-01").arg(text)};
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // The shape allows 0000, which QDate cannot hold, so year zero gets its own message before the
    // month and day are looked at.
    if (year == 0)
        return {std::nullopt, QStringLiteral("%1 does not exist: the years begin at 0001").arg(text)};
    // The month is checked before the QDate is built, so that 2024-13-01 names the bad month
    // rather than a day count.
    if (month < 1 || month > 12)
        return {std::nullopt, QStringLiteral("%1 does not exist: there is no month %2; months run from 01 to 12")
                                  .arg(text, match.captured(2))};
    // Day 00, or a day past the month's end, makes this date invalid. For example, 2023-02-30
    // gives "2023-02-30 does not exist: 2023-02 has 28 days". The count comes from the month's
    // first day, which is valid once year and month have passed the checks above.
    const QDate date(year, month, day);
    if (!date.isValid())
        return {std::nullopt, QStringLiteral("%1 does not exist: %2-%3 has %4 days")
                                  .arg(text, match.captured(1), match.captured(2))
                                  .arg(QDate(year, month, 1).daysInMonth())};
    // Only an upper bound is checked here. A day after SearchLimitDay() is refused, and the
    // message gives that limit in ISO form.
    if (DateTime::fromDate(date) > SearchLimitDay())
        return {std::nullopt, QStringLiteral("%1 lies after %2, the last day the calendar holds; "
                                             "end the range on or before it")
                                  .arg(text, SearchLimitDay().date().toString(Qt::ISODate))};
    return {DateTime::fromDate(date), QString()};
}

QString databasePathOr(const QString& given)
{
    // An empty --db value, or no --db at all, falls back to the default path built from
    // kDatabaseFileName.
    return given.isEmpty() ? GetDefaultDatabasePath(QString::fromLatin1(kDatabaseFileName)) : given;
}

bool databaseFileExists(const QString& path)
{
    // isFile is false for a folder as well as for a missing path, so both get the same message.
    if (QFileInfo(path).isFile())
        return true;
    printLine(stderr, QStringLiteral("velmora_cli: no database file at %1").arg(path));
    return false;
}

bool outputFolderExists(const QString& out)
{
    const QFileInfo file(out);
    // A relative OUT is resolved against the current folder. Only its folder must exist; the file
    // itself is written later.
    if (file.absoluteDir().exists())
        return true;
    printLine(stderr, QStringLiteral("velmora_cli: the folder %1 does not exist; create it or name another file")
                          .arg(QDir::toNativeSeparators(file.absolutePath())));
    return false;
}

StandardErrorDialogs::StandardErrorDialogs()
{
    // The handler is installed on construction and cleared with nullptr on destruction. Commands
    // therefore keep one on the stack around their work, and the handler is gone when they return.
    platform::installDialogHandler(this);
}

StandardErrorDialogs::~StandardErrorDialogs()
{
    platform::installDialogHandler(nullptr);
}

platform::DialogButton StandardErrorDialogs::answer(const platform::MessageBoxRequest& request)
{
    printLine(stderr, QStringLiteral("velmora_cli: %1: %2").arg(request.caption, request.text));
    const QList<platform::DialogButton> buttons = platform::buttonsOf(request.buttons);
    // No is tried before Cancel. For example, Yes, No and Cancel are answered No, and OK and
    // Cancel are answered Cancel.
    for (platform::DialogButton safe : {platform::DialogButton::No, platform::DialogButton::Cancel})
        if (buttons.contains(safe))
            return safe;
    // When neither No nor Cancel is offered, the first listed button is returned. A request whose
    // buttons list is empty is answered Ok.
    return buttons.isEmpty() ? platform::DialogButton::Ok : buttons.first();
}

} // namespace velmora::cli
