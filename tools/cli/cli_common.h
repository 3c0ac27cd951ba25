#pragma once
// What velmora_cli's commands share: the exit codes, the usage, lines on
// the standard streams, and days as the command line writes them.

#include "foundation/date_time.h"
#include "platform/dialogs.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace velmora::cli {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

void printLine(FILE* stream, const QString& text);
// Tells the problem and the usage on standard error; returns kExitUsage.
int usage(const QString& problem);

// The day a YYYY-MM-DD argument names, or why it names none.
struct ParsedDay {
    std::optional<DateTime> day;
    QString problem;
};
ParsedDay parseDay(const QString& text);

// No one is there to answer a box: its text goes to standard error and the
// answer is the one that changes nothing (No, Cancel, or its only button).
// Installed for its life.
class StandardErrorDialogs final : public platform::DialogHandler {
public:
    StandardErrorDialogs();
    ~StandardErrorDialogs() override;
    platform::DialogButton answer(const platform::MessageBoxRequest& request) override;
};

// The database file --db names, else the installed one.
QString databasePathOr(const QString& given);
// Whether the database file is there and the output file's folder exists;
// when not, says so on standard error.
bool databaseFileExists(const QString& path);
bool outputFolderExists(const QString& out);

} // namespace velmora::cli
