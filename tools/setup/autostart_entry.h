#pragma once
// Starting a program at logon: the desktop's autostart entry
// $XDG_CONFIG_HOME/autostart/velmora-topbar.desktop, named by the bar caption
// and starting one program file.

#include <QString>

namespace velmora {

class AutostartEntry {
public:
    // The entry's file.
    static QString path();
    // The Exec value that starts this program file: its path quoted.
    static QString execLine(const QString& programFile);

    // True when the entry exists and starts exactly this program file.
    static bool startsProgram(const QString& programFile);
    // Writes the entry; raises velmora::Exception when it cannot be written.
    static void install(const QString& name, const QString& programFile);
    // Removes the entry when it exists; raises when it cannot be removed.
    static void remove();
};

} // namespace velmora
