#pragma once
// The commands the main window forwards to the list window of its active
// page, as the message numbers they travel under.

#include <optional>

namespace velmora {

enum class ListCommand {
    PriorSpan = 2128,
    NextSpan = 2129,
    Refresh = 2130,
    Save = 2131,
    New = 2132,
    Delete = 2133,
    Edit = 2134,
    ZoomIn = 2136,
    ZoomOut = 2137,
    UndoZoom = 2138,
    ReloadItems = 2149,
    Print = 2181,
    PrintPreview = 2182,
    PageSetup = 2183,
    PrintDesign = 2184,
    Properties = 2190,
    Splitter = 2201,
    GridBackground = 2204,
    Style = 2207,
};

// The command a message number stands for; nothing for a view switch (see
// IsViewMessage) or a number no list window answers.
std::optional<ListCommand> ListCommandOf(int message);
// The view switches: task views 2158..2165, appointment views 2167..2172,
// calendar views 2174..2180.
bool IsViewMessage(int message);

} // namespace velmora
