/*
 * Paints the picture an options value names behind a view's rows, tiling it through the viewport's
 * Base brush; each failed check returns before the palette is touched.
 */
#include "components/grid_background.h"

#include "foundation/comm_settings.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QPalette>
#include <QPixmap>

namespace velmora {

void ApplyGridBackground(const QString& valueName, QAbstractItemView* view)
{
    if (!view)
        return;
    const QString file = ReadOptionText(valueName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // A file that exists but is not a readable image gives a null pixmap.
    const QPixmap picture(file);
    if (picture.isNull())
        return;
    QPalette palette = view->viewport()->palette();
    palette.setBrush(QPalette::Base, QBrush(picture));
    view->viewport()->setPalette(palette);
    view->setAlternatingRowColors(false); // the rows' own colours would hide it
}

} // namespace velmora
