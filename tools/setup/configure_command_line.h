#pragma once
// The configuration tool's arguments: the program file that is to start at
// logon, then the caption of the launcher bar (the rest, joined by blanks).

#include <QString>
#include <QStringList>

namespace velmora {

struct ConfigureCommandLine {
    QString programFile; // as given, a path or a bare file name
    QString barCaption;

    // arguments: without the program's own name. Logs each caption part.
    static ConfigureCommandLine parse(const QStringList& arguments);

    // The program the autostart entry starts: the given file's name in this
    // program's own folder; the launcher bar when none was given.
    QString autostartProgram() const;
    // The name the autostart entry goes by; the bar's caption when none was given.
    QString autostartName() const;
};

} // namespace velmora
