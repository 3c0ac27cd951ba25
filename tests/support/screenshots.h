#pragma once
// Windows as the user sees them: with VELMORA_SCREENSHOT_DIR set, a test
// saves the window it drives there as NAME.png, so a run under Xvfb leaves
// pictures to look at. Without it nothing is written.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace velmora::test {

inline void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace velmora::test
