#pragma once
// The picture the user chose in the options for a list's grid.

#include <QString>

class QAbstractItemView;

namespace velmora {

// Reads the Options text value valueName; when it names a picture file that
// loads, the view shows it behind its rows (tiled). A missing or unreadable
// picture leaves the background as it was, and nothing is shown.
void ApplyGridBackground(const QString& valueName, QAbstractItemView* view);

} // namespace velmora
