/*
 * Keeps one map from menu command to the function that opens its dialog; registration fills it and
 * running a command reads it.
 */
#include "velmora/shell/main_dialog_registry.h"

#include <map>

namespace velmora {

namespace {

std::map<MainAction, MainDialogOpener>& openers()
{
    // Built on first use, so registrations made during static setup find it ready.
    static std::map<MainAction, MainDialogOpener> registered;
    return registered;
}

} // namespace

void RegisterMainDialog(MainAction action, MainDialogOpener opener)
{
    if (opener)
        openers()[action] = std::move(opener);
    else
        openers().erase(action);
}

MainDialogOpener FindMainDialog(MainAction action)
{
    // A command that is not in the map gives an empty opener, which callers test before calling.
    const auto found = openers().find(action);
    return found == openers().end() ? MainDialogOpener() : found->second;
}

} // namespace velmora
