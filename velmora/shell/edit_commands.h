#pragma once
// The standard edit commands (cut, copy, paste, select all, undo, delete)
// carried out on whichever control has the focus, when it can edit.

class QWidget;

namespace velmora {

enum class EditCommand { Cut, Copy, Paste, SelectAll, Undo, Delete };

// False when the control takes no such command.
bool RunEditCommand(QWidget* focus, EditCommand command);

} // namespace velmora
