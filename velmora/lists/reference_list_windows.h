#pragma once
// The Locations, Regions, Resources and Holidays windows by the list they show: made
// on their pages of the main window, and (off the bus) by velmora_cli to
// print them.

#include "velmora/lists/reference_list_commands.h"
#include "velmora/shell/list_window.h"

#include <optional>

namespace velmora {

class ReferenceListWindow;
class TDMVelmora;

ReferenceListWindow* MakeReferenceListWindow(ReferenceList list, TDMVelmora& dm, QWidget* parent = nullptr,
                                             BusPresence presence = BusPresence::Listen);

// The list a name given on the command line stands for: "locations",
// "regions", "resources", "holidays".
std::optional<ReferenceList> ReferenceListNamed(const QString& name);

// Registers the four windows for their pages of the main window.
void RegisterReferenceListWindows(TDMVelmora& dm);

} // namespace velmora
