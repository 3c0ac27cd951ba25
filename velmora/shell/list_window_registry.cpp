/*
 * Keeps one list-window factory per page in a static map created on first use. Registering again
 * replaces the earlier factory, an empty factory erases it, and a lookup returns a copy or an
 * empty function.
 */
#include "velmora/shell/list_window_registry.h"

#include <map>

namespace velmora {

namespace {

std::map<WorkPage, ListWindowFactory>& factories()
{
    static std::map<WorkPage, ListWindowFactory> registered;
    return registered;
}

} // namespace

void RegisterListWindow(WorkPage page, ListWindowFactory factory)
{
    if (factory)
        factories()[page] = std::move(factory);
    else
        factories().erase(page);
}

ListWindowFactory FindListWindow(WorkPage page)
{
    const auto found = factories().find(page);
    return found == factories().end() ? ListWindowFactory() : found->second;
}

} // namespace velmora
