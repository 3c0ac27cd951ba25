#pragma once
// The check that keeps a second copy of the main program from starting.

namespace velmora {

inline constexpr char kStartTitle[] = "Velmora Standard";

// Whether another copy still answers to this process's application title;
// if so it is asked to come back to the front and true is returned. The
// title of this process itself does not count.
bool IsAlreadyRunning();

} // namespace velmora
