#pragma once
// The advice shown with every failure to open the database or one of its
// tables: what the user can check before trying again.

#include <QString>

namespace velmora {

// Six lines joined by CR LF, without one after the last.
QString DatabaseAdvice();

// The "Confirm" box of a program that cannot open the database at its
// start: the reason, the advice, and whether to try again.
QString DatabaseOpenFailureText(const QString& reason);

} // namespace velmora
