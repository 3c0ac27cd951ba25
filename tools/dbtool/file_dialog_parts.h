#pragma once
// What the backup and restore dialogs share: the "..." button of a file row,
// the OK, Cancel and Help buttons, and the explanation-rows-buttons layout.

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace velmora {

QToolButton* BrowseButton(QWidget* parent);
// Cancel rejects the dialog and Help opens the database manager's topic; the
// caller connects accepted() to its own OK.
QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog);
void LayOutFileDialog(QDialog* dialog, QLabel* explanation, QGridLayout* fileRows, QDialogButtonBox* buttons);

} // namespace velmora
