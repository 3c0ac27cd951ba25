#pragma once
// What one import did: every item of the file is counted once, as imported,
// updated or skipped (with the reason), so nothing is dropped silently. A
// fatal error (unreadable file, malformed syntax) imports nothing.

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

struct ImportReport {
    int imported = 0;
    int updated = 0;
    int skipped = 0;
    QStringList skipReasons; // one line per skipped item: what it was and why
    QString error;           // empty unless the whole import was refused
    int errorLine = 0;       // the file line the error names, 0 when none
    bool cancelled = false;  // the user stopped it; everything was rolled back

    bool succeeded() const { return error.isEmpty() && !cancelled; }
    // "N imported, U updated, M skipped", or the error with its line.
    QString summary() const;
};

// Called as the items are written; returning false cancels (and rolls back).
using ImportProgress = std::function<bool(int done, int total)>;

} // namespace velmora
