#pragma once
// The main window's menu commands whose dialogs live in libraries built on
// the shell: each registers how its dialog opens (the program does it before
// the main window is made), as the list windows register their pages.

#include "velmora/shell/main_actions.h"

#include <functional>

class QWidget;

namespace velmora {

using MainDialogOpener = std::function<void(QWidget* parent)>;

// Replaces an earlier registration of the command; an empty opener removes it.
void RegisterMainDialog(MainAction action, MainDialogOpener opener);
// Empty when nothing was registered for the command.
MainDialogOpener FindMainDialog(MainAction action);

} // namespace velmora
