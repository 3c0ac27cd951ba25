#include "velmora/shell/frm_velmora.h"

#include "foundation/comm_settings.h"
#include "velmora/shell/frm_velmora_names.h"

namespace velmora {

using namespace frm_velmora;

void TFrmVelmora::RestorePlacement()
{
    const FormPlacement placement = ReadFormPlacement(kMainFormKey);
    if (placement.windowState == QLatin1String("wsMaximized")) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!placement.height)
        return; // no key, or nothing stored beyond the state
    setWindowState(Qt::WindowNoState);
    QRect area = geometry();
    area.setHeight(*placement.height);
    if (placement.left)
        area.moveLeft(*placement.left);
    if (placement.top)
        area.moveTop(*placement.top);
    if (placement.width)
        area.setWidth(*placement.width);
    setGeometry(area);
}

} // namespace velmora
