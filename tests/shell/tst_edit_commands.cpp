// The edit commands on the focused control: editors take them, other
// controls refuse them.

#include "velmora/shell/edit_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using velmora::EditCommand;
using velmora::RunEditCommand;

// Each slot runs RunEditCommand on a real widget and the shared system clipboard, and checks both
// the boolean result and what the command did.
class TestEditCommands : public QObject {
    Q_OBJECT

private slots:
    void lineEdit_data();
    void lineEdit();
    void textEditors();
    void controlsThatCannotEdit();
};

void TestEditCommands::lineEdit_data()
{
    // Commands are stored as ints in a QList<int> column and turned back into EditCommand in
    // lineEdit, so one row can hold a whole sequence.
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    using E = EditCommand;
    // Every row starts from "two words" in the edit and "before" on the clipboard; Cut empties the
    // edit and moves the selected text to the clipboard.
    QTest::addRow("select all, cut") << QList<int>{int(E::SelectAll), int(E::Cut)} << "" << "two words";
    QTest::addRow("select all, copy") << QList<int>{int(E::SelectAll), int(E::Copy)} << "two words" << "two words";
    // Delete removes the selection without touching the clipboard, so "before" is still there.
    QTest::addRow("select all, delete") << QList<int>{int(E::SelectAll), int(E::Delete)} << "" << "before";
    // Undo brings the cut text back into the edit, but the clipboard keeps "two words" from the
    // cut.
    QTest::addRow("cut, undo") << QList<int>{int(E::SelectAll), int(E::Cut), int(E::Undo)} << "two words"
                               << "two words";
    // Without a selection the paste goes in at the cursor, which the QLineEdit constructor leaves
    // after the text: "two words" + "before".
    QTest::addRow("paste at the end") << QList<int>{int(E::Paste)} << "two wordsbefore" << "before";
}

void TestEditCommands::lineEdit()
{
    QFETCH(QList<int>, commands);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    // Reset before each row so the expected clipboard text never depends on an earlier row.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QLineEdit edit(QStringLiteral("two words"));
    // Every command in the sequence has to be accepted by the line edit.
    for (int command : commands)
        QVERIFY(RunEditCommand(&edit, EditCommand(command)));
    QCOMPARE(edit.text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void TestEditCommands::textEditors()
{
    QTextEdit rich;
    rich.setPlainText(QStringLiteral("abc"));
    QTextCursor start = rich.textCursor();
    start.setPosition(0);
    rich.setTextCursor(start);
    // Nothing selected: the character after the cursor goes.
    QVERIFY(RunEditCommand(&rich, EditCommand::Delete));
    QCOMPARE(rich.toPlainText(), QStringLiteral("bc"));

    // The same Delete path on the other editor type, this time with a selection, empties the whole
    // document.
    QPlainTextEdit plain(QStringLiteral("line"));
    QVERIFY(RunEditCommand(&plain, EditCommand::SelectAll));
    QVERIFY(RunEditCommand(&plain, EditCommand::Delete));
    QCOMPARE(plain.toPlainText(), QString());
}

void TestEditCommands::controlsThatCannotEdit()
{
    // A button takes none of the six commands, and a null widget is refused instead of
    // dereferenced.
    QPushButton button(QStringLiteral("OK"));
    for (EditCommand command : {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::SelectAll,
                                EditCommand::Undo, EditCommand::Delete})
        QVERIFY(!RunEditCommand(&button, command));
    QVERIFY(!RunEditCommand(nullptr, EditCommand::Copy));
}

QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
