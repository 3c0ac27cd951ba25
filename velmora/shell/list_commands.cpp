/*
 * Turns raw message numbers back into list commands and recognises the view-switch numbers that
 * ListWindow::runMessage checks before any command.
 */
#include "velmora/shell/list_commands.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {
// Every ListCommand enumerator appears here; the lookup scans only this array, so a new enumerator
// left out would have its message dropped.
constexpr ListCommand kCommands[] = {
    ListCommand::PriorSpan,  ListCommand::NextSpan,     ListCommand::Refresh,   ListCommand::Save,
    ListCommand::New,        ListCommand::Delete,       ListCommand::Edit,      ListCommand::ZoomIn,
    ListCommand::ZoomOut,    ListCommand::UndoZoom,     ListCommand::ReloadItems, ListCommand::Print,
    ListCommand::PrintPreview, ListCommand::PageSetup,  ListCommand::PrintDesign, ListCommand::Properties,
    ListCommand::Splitter,   ListCommand::GridBackground, ListCommand::Style,
};
} // namespace

std::optional<ListCommand> ListCommandOf(int message)
{
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [message](ListCommand command) { return int(command) == message; });
    if (found == std::end(kCommands))
        return std::nullopt;
    return *found;
}

bool IsViewMessage(int message)
{
    // 2166 and 2173 fall between the ranges and are not view messages; no number here overlaps a
    // ListCommand value.
    return (message >= 2158 && message <= 2165) || (message >= 2167 && message <= 2172)
        || (message >= 2174 && message <= 2180);
}

} // namespace velmora
