/*
 * Loads the main window's transparency options from one settings key and turns them into a Qt
 * window opacity. ReadCenterTransparency fills a struct inside a settings batch and ignores the
 * batch's result, so any field not reached keeps its default. windowOpacityOf derives the opacity,
 * and ApplyCenterTransparency sets it on a window.
 */
#include "velmora/shell/center_transparency.h"

#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kLowestAlpha = 20;

} // namespace

CenterTransparency ReadCenterTransparency()
{
    CenterTransparency settings;
    readSettingsBatch(QStringLiteral("FrmVelmora"),
                      QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options"),
                      QStringLiteral("Failed to get information from Registry."), [&](RegistryKey& key) {
                          settings.customize = key.readBool(QStringLiteral("VelmoraCenterCustomizeTransparent"));
                          settings.alphaBlend = key.readBool(QStringLiteral("VelmoraCenterAlphaBlend"));
                          settings.alphaValue = key.readInteger(QStringLiteral("VelmoraCenterAlphaBlendValue"));
                          settings.transparentColor = key.readBool(QStringLiteral("VelmoraCenterTransparntColor"));
                          settings.colorValue = key.readInteger(QStringLiteral("VelmoraCenterTransparentColorValue"));
                      });
    return settings;
}

double windowOpacityOf(const CenterTransparency& settings)
{
    if (!settings.customize || !settings.alphaBlend)
        return 1.0;
    // Example: a stored 0 becomes 20, giving 20/255, about 0.078; 128 gives about 0.502; 300
    // becomes 255, giving 1.0.
    return std::clamp(settings.alphaValue, kLowestAlpha, 255) / 255.0;
}

void ApplyCenterTransparency(QWidget* window, const CenterTransparency& settings)
{
    // The window is dereferenced directly, so it must not be null.
    window->setWindowOpacity(windowOpacityOf(settings));
}

} // namespace velmora
