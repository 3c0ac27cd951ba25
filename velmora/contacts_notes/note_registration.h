#pragma once
// Puts the note list on the main window's Notes page.

namespace velmora {

class TDMVelmora;

void RegisterNoteWindow(TDMVelmora& dm);

} // namespace velmora
