/*
 * Carries out a standard edit command on the focused widget: Delete goes through the widget's own
 * deletion or a text cursor, select all on a spin box is called directly, and every other command
 * is invoked by slot name, so any widget with a matching parameterless slot takes it.
 */
#include "velmora/shell/edit_commands.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velmora {

namespace {

// Gives the slot name for a command; Delete has none because deleteSelection handles it.
const char* slotOf(EditCommand command)
{
    switch (command) {
    case EditCommand::Cut: return "cut";
    case EditCommand::Copy: return "copy";
    case EditCommand::Paste: return "paste";
    case EditCommand::SelectAll: return "selectAll";
    case EditCommand::Undo: return "undo";
    case EditCommand::Delete: return nullptr;
    }
    return nullptr;
}

bool deleteSelection(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->del();
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        QTextCursor cursor = text->textCursor();
        // With nothing selected, the cursor is extended one character right, so Delete removes the
        // character after the cursor, as a line edit's del does.
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        QTextCursor cursor = plain->textCursor();
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return true;
    }
    return false;
}

} // namespace

bool RunEditCommand(QWidget* focus, EditCommand command)
{
    if (!focus)
        return false;
    if (command == EditCommand::Delete)
        return deleteSelection(focus);
    // Editors and views name these slots alike.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus); spin && command == EditCommand::SelectAll) {
        spin->selectAll();
        return true;
    }
    const char* slot = slotOf(command);
    // Looks up the normalized signature, e.g. "paste()", so a widget without that slot returns
    // false instead of being invoked.
    if (focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") < 0)
        return false;
    return QMetaObject::invokeMethod(focus, slot);
}

} // namespace velmora
