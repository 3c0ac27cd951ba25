/*
 * Maps each ReferenceList to its table facts and its query in the data module, and runs the list
 * commands on that query. Both switches fall through to Resources, so any value not handled above
 * is treated as Resources. Add inserts and posts a row at once for locations and regions only;
 * Delete removes the grid's selected rows by key except for resources, where only the current row
 * goes; Clone copies the current row and prefixes its name; the close check validates the current
 * row for locations and regions.
 */
#include "velmora/lists/reference_list_commands.h"

#include "datastore/abort_error.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/record_validity.h"
#include "datastore/task_clone.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/grid_selection.h"

namespace velmora {

const ReferenceListInfo& referenceListInfo(ReferenceList list)
{
    // Function-local statics are built once on the first call, so callers may keep the returned
    // references.
    static const ReferenceListInfo locations{QStringLiteral("Locations"), QStringLiteral("PlaceID"),
                                             QStringLiteral("Name"), QStringLiteral("LocationGridBackground")};
    static const ReferenceListInfo regions{QStringLiteral("Regions"), QStringLiteral("RegionID"),
                                           QStringLiteral("Name"), QStringLiteral("RegionGridBackground")};
    static const ReferenceListInfo resources{QStringLiteral("Resources"), QStringLiteral("UserID"),
                                             QStringLiteral("FullName"), QStringLiteral("ResourceGridBackground")};
    static const ReferenceListInfo holidays{QStringLiteral("Holidays"), QStringLiteral("HolidayID"),
                                            QStringLiteral("Name"), QStringLiteral("HolidayGridBackground")};
    switch (list) {
    case ReferenceList::Locations: return locations;
    case ReferenceList::Regions: return regions;
    case ReferenceList::Holidays: return holidays;
    // Resources breaks out to the return below, which also answers any value outside the enum.
    case ReferenceList::Resources: break;
    }
    return resources;
}

DataSet* referenceListQuery(const TDMVelmora& dm, ReferenceList list)
{
    switch (list) {
    case ReferenceList::Locations: return dm.qryPlaces();
    case ReferenceList::Regions: return dm.qryRegions();
    case ReferenceList::Holidays: return dm.qryHolidays();
    case ReferenceList::Resources: break;
    }
    return dm.qryUsers();
}

bool AddReferenceEntry(TDMVelmora& dm, ReferenceList list)
{
    DataSet* query = referenceListQuery(dm, list);
    // An inactive query is left untouched and reported as not added.
    if (list == ReferenceList::Resources || list == ReferenceList::Holidays || !IsDataSetActive(query))
        return false;
    // A pending edit is settled before the insert starts a new row.
    query->checkBrowseMode();
    query->insert();
    return PostEdition(query);
}

void DeleteReferenceEntries(TDMVelmora& dm, ReferenceList list, GridSelection* selection)
{
    DataSet* query = referenceListQuery(dm, list);
    if (list == ReferenceList::Resources) {
        if (HasRecords(query))
            DeleteARecord(query);
        return;
    }
    // Rows are matched through the list's key field, e.g. RegionID for regions.
    dm.DeleteSelectedEntries(query, selection, referenceListInfo(list).keyField, kRecordPositionColumn, true);
}

qint64 CloneReferenceEntry(TDMVelmora& dm, ReferenceList list)
{
    DataSet* query = referenceListQuery(dm, list);
    if (!HasRecords(query))
        return 0;
    const ReferenceListInfo& info = referenceListInfo(list);
    query->checkBrowseMode();
    // The copy is made from the current row's key; a returned 0 means nothing was copied, and then
    // no name is changed. Example: "Office" becomes "Copy Of Office".
    const qint64 key = CloneByKey(query, info.keyField, query->fieldByName(info.keyField).value());
    if (key != 0)
        PrefixField(query, info.nameField, QStringLiteral("Copy Of "));
    return key;
}

bool CanCloseReferenceList(TDMVelmora& dm, ReferenceList list)
{
    if (list == ReferenceList::Resources || list == ReferenceList::Holidays)
        return true;
    try {
        return ADOQueryCheckRecordValidityGeneral(referenceListQuery(dm, list), true);
    } catch (const AbortError&) {
        return false;
    }
}

} // namespace velmora
