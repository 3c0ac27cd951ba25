#pragma once
// Whether the user gave up opening the database at start-up, process-wide:
// while it holds, the main window is not created and does nothing if shown.

namespace velmora {

bool startupAborted();
void setStartupAborted(bool aborted);

} // namespace velmora
