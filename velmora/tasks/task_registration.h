#pragma once
// Puts the task list on the main window's Tasks page.

namespace velmora {

class TDMVelmora;

void RegisterTaskWindow(TDMVelmora& dm);

} // namespace velmora
