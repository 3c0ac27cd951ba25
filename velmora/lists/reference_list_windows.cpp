/*
 * Picks the window class for each reference list, maps a command-line name back to its list, and
 * registers one factory per main-window page. Registering only stores the factories; each window
 * is built when its page asks for it, with the default bus presence.
 */
#include "velmora/lists/reference_list_windows.h"

#include "velmora/lists/frm_holidays.h"
#include "velmora/lists/frm_places.h"
#include "velmora/lists/frm_regions.h"
#include "velmora/lists/frm_resources.h"
#include "velmora/shell/list_window_registry.h"

namespace velmora {

ReferenceListWindow* MakeReferenceListWindow(ReferenceList list, TDMVelmora& dm, QWidget* parent,
                                             BusPresence presence)
{
    // Resources, like any value outside the cases, falls through to the return below, so every
    // call yields a window.
    switch (list) {
    case ReferenceList::Locations: return new TFrmPlaces(dm, parent, presence);
    case ReferenceList::Regions: return new TFrmRegions(dm, parent, presence);
    case ReferenceList::Holidays: return new TFrmHolidays(dm, parent, presence);
    case ReferenceList::Resources: break;
    }
    return new TFrmResources(dm, parent, presence);
}

std::optional<ReferenceList> ReferenceListNamed(const QString& name)
{
    // The caption is compared in lower case with the name exactly as given; no match gives
    // nullopt.
    for (ReferenceList list : kReferenceLists)
        if (referenceListInfo(list).caption.toLower() == name)
            return list;
    return std::nullopt;
}

void RegisterReferenceListWindows(TDMVelmora& dm)
{
    // dm is captured by reference, so it must outlive every registered factory.
    const auto factory = [&dm](ReferenceList list) {
        return [&dm, list](QWidget* page) -> QWidget* { return MakeReferenceListWindow(list, dm, page); };
    };
    RegisterListWindow(WorkPage::Locations, factory(ReferenceList::Locations));
    RegisterListWindow(WorkPage::Regions, factory(ReferenceList::Regions));
    RegisterListWindow(WorkPage::Resources, factory(ReferenceList::Resources));
    RegisterListWindow(WorkPage::Holidays, factory(ReferenceList::Holidays));
}

} // namespace velmora
