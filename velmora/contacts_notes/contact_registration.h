#pragma once
// Puts the contact list on the main window's Contacts page.

namespace velmora {

class TDMVelmora;

void RegisterContactWindow(TDMVelmora& dm);

} // namespace velmora
