/*
 * Runs the callback once per record with the controls disabled, then goes back to the earlier
 * record if its bookmark is still valid, and enables the controls again.
 */
#include "datastore/record_walk.h"

#include "datastore/dataset.h"

namespace velmora {

void ForEachRecord(DataSet* data, const std::function<void()>& visit)
{
    if (!data || !data->isActive())
        return;
    const Bookmark position = data->bookmark();
    data->disableControls();
    for (data->first(); !data->eof(); data->next())
        visit();
    if (data->bookmarkValid(position))
        data->gotoBookmark(position);
    data->enableControls();
}

} // namespace velmora
