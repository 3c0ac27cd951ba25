#pragma once
// The commands the locations, regions, resources and holidays lists run on
// the data module's queries: Add, Delete, Clone and the check before closing.
//
// Nothing follows a reference when a row goes: a location keeps the RegionID
// of a deleted region (its Region then shows nothing), items keep the PlaceID
// and the copied PlaceName of a deleted location and the UserID of a deleted
// resource. Only the reserved resource, and the "[None]" rows the lists never
// show, can not be deleted.

#include <QString>

namespace velmora {

class DataSet;
class GridSelection;
class TDMVelmora;

enum class ReferenceList { Locations, Regions, Resources, Holidays };

// Every list, in the order the main window's pages name them.
inline constexpr ReferenceList kReferenceLists[] = {ReferenceList::Locations, ReferenceList::Regions,
                                                   ReferenceList::Resources, ReferenceList::Holidays};

struct ReferenceListInfo {
    QString caption;   // "Locations", "Regions", "Resources", "Holidays"
    QString keyField;  // PlaceID, RegionID, UserID, HolidayID
    QString nameField; // Name, Name, FullName, Name
    QString backgroundValue; // the Options value naming the grid's picture
};

const ReferenceListInfo& referenceListInfo(ReferenceList list);
DataSet* referenceListQuery(const TDMVelmora& dm, ReferenceList list);

// Locations and regions: a new row posted at once, so it has its key while
// the user types its name. False when the post failed, and for resources
// and holidays, whose editors add them.
bool AddReferenceEntry(TDMVelmora& dm, ReferenceList list);

// Locations, regions and holidays: the selected rows, by position, after
// the user agreed. Resources: the current row, without asking (the reserved resource
// is refused with its message).
void DeleteReferenceEntries(TDMVelmora& dm, ReferenceList list, GridSelection* selection);

// A copy of the current row named "Copy Of " + its name; its key, 0 when
// nothing was copied. The copy is current afterwards.
qint64 CloneReferenceEntry(TDMVelmora& dm, ReferenceList list);

// Locations and regions close only on a row that may be posted (a name
// given), after telling the user what is missing; resources and holidays
// (changed only in their modal editors) always close.
bool CanCloseReferenceList(TDMVelmora& dm, ReferenceList list);

} // namespace velmora
