/*
 * Holds one process-wide flag, false until set, read and changed only through these two functions.
 */
#include "velmora/shell/startup_aborted.h"

namespace velmora {

namespace {
bool g_startupAborted = false;
}

bool startupAborted()
{
    return g_startupAborted;
}

void setStartupAborted(bool aborted)
{
    g_startupAborted = aborted;
}

} // namespace velmora
