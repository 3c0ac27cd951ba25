#pragma once
// Starting programs and opening files and links, with the suite's error box
// when the shell cannot do it.

#include <QString>

class QWidget;

namespace velmora {

// The failure text of a shell result code; empty when the code means success.
QString ShellErrorText(int resultCode);

// Hands the file to the shell; on failure shows the "Error" box that explains
// what to check. Returns whether the shell took it.
bool ShellRun(QWidget* owner, const QString& verb, const QString& file, int showCommand = 1,
              const QString& folder = QString(), const QString& parameters = QString());

// One parameter of a program started with ShellRun, kept whole however many
// blanks or quotes it holds (an empty one still goes missing).
QString QuoteShellParameter(const QString& parameter);

// The configuration tool's parameters: the program file that is to start at
// logon, a blank, and the launcher bar's caption.
QString ConfigureToolParameters(const QString& programFile);

// Another program of the suite: when a window with the caption runs, posts it
// the message and returns true; otherwise opens the program file (logging
// path + " is loading " on the channel) and returns false. An empty caption
// is never looked for.
bool WakeOrOpenProgram(QWidget* owner, const QString& caption, int message, const QString& programFile,
                       const QString& parameters, const QString& logChannel);

} // namespace velmora
