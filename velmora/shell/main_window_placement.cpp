#include "velmora/shell/frm_velmora.h"

#include "foundation/comm_settings.h"
#include "foundation/settings_batch.h"
#include "foundation/window_placement.h"
#include "velmora/shell/frm_velmora_names.h"

#include <QScreen>

namespace velmora {

using namespace frm_velmora;

namespace {

// The tool bars' places, order and visibility, as the window saves them.
const QString kToolBarLayout = QStringLiteral("ToolBarLayout");
// Tells a stored layout from one of another shape of the window.
constexpr int kToolBarLayoutVersion = 1;

} // namespace

void TFrmVelmora::RestorePlacement()
{
    // A first start, or one that finds only part of a placement, still opens
    // at a size that uses the screen.
    if (const QScreen* screen = this->screen())
        setGeometry(DefaultMainWindowGeometry(screen->availableGeometry()));
    ApplyFormPlacement(*this, ReadFormPlacement(kMainFormKey));
}

void TFrmVelmora::restoreToolBarLayout()
{
    QByteArray layout;
    readSettingsBatch(kChannel, mainFormKeyPath(), QStringLiteral("Failed to get the tool bar layout from Registry."),
                      [&](RegistryKey& key) {
                          if (key.valueExists(kToolBarLayout))
                              layout = key.readBinary(kToolBarLayout);
                      });
    if (!layout.isEmpty() && !restoreState(layout, kToolBarLayoutVersion))
        log(QStringLiteral("The stored tool bar layout does not fit this window; the bars keep their places."));
    syncDisplayToolbarTick();
}

void TFrmVelmora::saveToolBarLayout()
{
    const QByteArray layout = saveState(kToolBarLayoutVersion);
    writeSettingsBatch(kChannel, mainFormKeyPath(), QStringLiteral("Failed to write Registry about the tool bar layout."),
                       [&](RegistryKey& key) { key.writeBinary(kToolBarLayout, layout); });
}

} // namespace velmora
