#pragma once
// The names the main window's parts share: its log channel, its settings
// keys and the titles of its tool bars. Only the main window's own files
// include this.

#include "foundation/debug_agent.h"
#include "foundation/settings_keys.h"
#include "foundation/window_placement.h"

#include <QString>

namespace velmora::frm_velmora {

inline const QString kChannel = QStringLiteral("FrmVelmora");
inline const QString kMainFormKey = QLatin1String(kMainWindowPlacementName);
inline const QString kAppointmentFormKey = QStringLiteral("AppointmentForm");
inline const QString kMainMenuBar = QStringLiteral("Main Menu");
inline const QString kNavigatorBar = QStringLiteral("General Navigator");
inline const QString kEditorBar = QStringLiteral("Editor");
inline const QString kCalendarBar = QStringLiteral("Calendar");
inline const QString kHelpBar = QStringLiteral("General Help");

// The main window's own key in the settings store.
inline QString mainFormKeyPath()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\") + kMainFormKey;
}

inline void log(const QString& text, int level = kTraceLevel)
{
    SendDebugMessage(kChannel, level, text);
}

} // namespace velmora::frm_velmora
