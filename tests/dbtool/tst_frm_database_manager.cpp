// The database manager's window and its backup and restore dialogs: texts,
// the questions they ask, and what each answer does to the files.

#include "datastore/db_connection.h"
#include "foundation/window_messages.h"
#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tools/dbtool/frm_backup_database.h"
#include "tools/dbtool/frm_database_manager.h"
#include "tools/dbtool/frm_restore_database.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using platform::DialogButton;

namespace {

// Turns each dialog shown so far into "caption: text", in the order shown, so a test can compare
// the whole sequence as one list.
QStringList texts(const ScriptedDialogs& dialogs)
{
    QStringList shown;
    for (const auto& request : dialogs.shown())
        shown.append(request.caption + QStringLiteral(": ") + request.text);
    return shown;
}

} // namespace

class TestFrmDatabaseManager : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        // The clock is fixed so the default backup name, which carries the day, is known in
        // advance.
        m_sandbox->setFakeNow(QStringLiteral("2026-03-02T09:00:00"));
        m_database = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        makeDemoDatabase(m_database);
        m_original = databaseDigest(m_database);
        // The destination the backup dialog is expected to propose: the Backup folder under
        // installRoot, named after the database and the fake day.
        m_backup = m_sandbox->installRoot() + QStringLiteral("Backup/VelmoraV2 2026_03_02.bak");
    }
    void cleanup() { m_sandbox.reset(); }

    void windowShowsTheDatabase()
    {
        TFrmDatabaseManager form;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmora Database Manager"));
        // The grid holds one row for the one database; its five cells and headers are read below.
        QCOMPARE(form.grid()->rowCount(), 1);
        QStringList row, header;
        for (int column = 0; column < 5; ++column) {
            row.append(form.grid()->item(0, column)->text());
            header.append(form.grid()->horizontalHeaderItem(column)->text());
        }
        QCOMPARE(header, (QStringList{"DB", "Database Type", "Name", "Database Path", "Version"}));
        QCOMPARE(row, (QStringList{"DB1", "Access", "VelmoraV4", m_database, "4.0"}));
        QStringList menu;
        // Separators are written as "-" so the menu's whole layout is compared as one list.
        for (QAction* action : form.contextMenu()->actions())
            menu.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(menu, (QStringList{"Compress", "-", "Backup", "Restore", "-", "Update DB 3.X To 4.0", "-", "Exit"}));
        // Compress carries a longer tooltip than its menu text.
        QCOMPARE(form.action(QStringLiteral("Compress"))->toolTip(), QStringLiteral("Compress Database"));
        QCOMPARE(form.minimumSize(), QSize(89, 112));
    }

    void showFormSilentlyBringsTheWindowBack()
    {
        TFrmDatabaseManager form;
        form.show();
        // Minimizing after show gives the message something to undo; QTRY_VERIFY waits until the
        // change has taken effect.
        form.showMinimized();
        QTRY_VERIFY(form.isMinimized());
        // The message is addressed by window title, the same title windowShowsTheDatabase checks.
        QVERIFY(SendMessageToWindow(QStringLiteral("Velmora Database Manager"), WM_ShowFormSilently, 0, 0));
        QTRY_VERIFY(!form.isMinimized());
        QVERIFY(form.isVisible());
    }

    void refreshWithTheFileGoneWarnsAndKeepsTheGrid()
    {
        ScriptedDialogs dialogs;
        TFrmDatabaseManager form;
        form.show();
        // The file goes only after the form is shown, so the grid already holds its row when
        // Refresh runs.
        QVERIFY(QFile::remove(m_database));
        form.RefreshExecute();
        // Refresh shows exactly one warning naming the path and keeps the row rather than clearing
        // the grid.
        QCOMPARE(texts(dialogs), QStringList(QStringLiteral("Warning: Database file [") + m_database + QStringLiteral("] does not exist!")));
        QCOMPARE(form.grid()->rowCount(), 1);
    }

    void compressAsksThenKeepsEveryRow_data()
    {
        QTest::addColumn<DialogButton>("answer");
        QTest::addRow("yes") << DialogButton::Yes;
        QTest::addRow("no") << DialogButton::No;
    }
    void compressAsksThenKeepsEveryRow()
    {
        QFETCH(DialogButton, answer);
        ScriptedDialogs dialogs;
        // The queued answer goes to the confirm question; ScriptedDialogs records every dialog
        // with its caption, text and default button.
        dialogs.queueAnswers({answer});
        TFrmDatabaseManager form;
        const QByteArray before = fileBytes(m_database);
        form.CompressExecute();
        QStringList expected{QStringLiteral("Confirm: Start to compress the database file [") + m_database + QStringLiteral("]?")};
        if (answer == DialogButton::Yes)
            expected.append(QStringLiteral("Information: Compress the database file successfully!"));
        QCOMPARE(texts(dialogs), expected);
        // The confirm question defaults to No.
        QCOMPARE(dialogs.shown().value(0).defaultButton, DialogButton::No);
        // With either answer every row is kept; No must also leave the bytes unchanged, while Yes
        // may rewrite them.
        QCOMPARE(databaseDigest(m_database), m_original);
        if (answer == DialogButton::No)
            QCOMPARE(fileBytes(m_database), before);
    }

    void compressOfADamagedFileFailsWithTheReason()
    {
        // The damaged copy takes the installed file's place under the same path, so the form uses
        // it as the database.
        makeDamagedCopy(m_database, m_database + QStringLiteral(".damaged"));
        QVERIFY(QFile::remove(m_database));
        QVERIFY(QFile::rename(m_database + QStringLiteral(".damaged"), m_database));
        const QByteArray before = fileBytes(m_database);
        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmDatabaseManager form;
        form.CompressExecute();
        const QStringList shown = texts(dialogs);
        // Three dialogs: the confirm question, the warning with the reason, and a closing failure
        // notice.
        QCOMPARE(shown.size(), 3);
        // The warning's lines are joined with \r\n; the reason follows "Reason: ", and the advice
        // that ends it is fixed text.
        QVERIFY2(shown[1].startsWith(QStringLiteral("Warning: Fail to compress ") + m_database + QStringLiteral("\r\nReason: ")),
                 qPrintable(shown[1]));
        QVERIFY(shown[1].endsWith(QStringLiteral("3, Make sure no other application access this file exclusively.\r\n"
                                                 "Please take corrective actions and try again!")));
        QCOMPARE(shown[2], QStringLiteral("Warning: Fail to compress the database file!"));
        // The failed compaction leaves the damaged file exactly as it was.
        QCOMPARE(fileBytes(m_database), before);
    }

    void updateAddsTheColumnsToAnOlderFile()
    {
        QVERIFY(QFile::remove(m_database));
        // The installed file is replaced by one in the older layout, without the columns the
        // update adds.
        makeOlderLayoutDatabase(m_database);
        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmDatabaseManager form;
        form.UpdateExecute();
        // Two dialogs: the explanation answered with Yes, then the success notice.
        QCOMPARE(dialogs.shown().size(), 2);
        QVERIFY(dialogs.shown()[0].text.startsWith(QStringLiteral("This operation is to update Velmora Database. \r\n")));
        QCOMPARE(texts(dialogs).value(1), QStringLiteral("Information: Update Database from 2.X/3.X to 4.0 Successfully!"));
        // A fresh connection reads ITask's columns after the update.
        const QStringList columns = DbConnection::open(m_database)->columnNames(QStringLiteral("ITask"));
        QVERIFY(columns.contains(QStringLiteral("Anniversary")) && columns.contains(QStringLiteral("Birthday")));
    }

    void updateWithoutAFileCannotConnect()
    {
        QVERIFY(QFile::remove(m_database));
        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmDatabaseManager form;
        form.UpdateExecute();
        QCOMPARE(dialogs.shown().size(), 2);
        // The second dialog reports the failed connection, and the update does not create the
        // missing file.
        QVERIFY(dialogs.shown()[1].text.startsWith(QStringLiteral("Fail to connect to the server.\r\nReason: ")));
        QVERIFY(!QFile::exists(m_database));
    }

    // An error inside the update is reported as an unhandled one; the update
    // stops there and the window goes on working.
    void updateThatCannotAddTheColumnsIsReported_data()
    {
        QTest::addColumn<QString>("layout");
        // Two layouts where ITask cannot take new columns: a view under that name over the renamed
        // table, or no ITask at all.
        QTest::addRow("ITask is a view") << QStringLiteral("ALTER TABLE ITask RENAME TO ITaskRows; "
                                                           "CREATE VIEW ITask AS SELECT * FROM ITaskRows");
        QTest::addRow("no ITask table") << QStringLiteral("DROP TABLE ITask");
    }
    void updateThatCannotAddTheColumnsIsReported()
    {
        QFETCH(QString, layout);
        QVERIFY(QFile::remove(m_database));
        makeOlderLayoutDatabase(m_database);
        // The layout is split on "; " and each statement runs through a connection of its own.
        for (const QString& statement : layout.split(QStringLiteral("; ")))
            DbConnection::open(m_database)->execute(statement);
        const auto before = databaseDigest(m_database);

        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmDatabaseManager form;
        form.show();
        // Triggered through the action, as the menu would, rather than by calling UpdateExecute.
        form.action(QStringLiteral("Update"))->trigger();
        QCOMPARE(dialogs.shown().size(), 2);
        // The second dialog is a Warning that begins with "System Error" and a reason; the digest
        // shows every table left as it was.
        QCOMPARE(dialogs.shown()[1].caption, QStringLiteral("Warning"));
        QVERIFY2(dialogs.shown()[1].text.startsWith(QStringLiteral("System Error\r\nReason: ")),
                 qPrintable(dialogs.shown()[1].text));
        QCOMPARE(databaseDigest(m_database), before);

        QVERIFY(form.isVisible());
        dialogs.queueAnswers({DialogButton::Yes});
        form.action(QStringLiteral("Update"))->trigger(); // the same again: reported again, nothing else
        // The repeated update adds two more dialogs, four in all.
        QCOMPARE(dialogs.shown().size(), 4);
        QCOMPARE(dialogs.shown()[3].caption, QStringLiteral("Warning"));
        // Refresh with the file present shows no dialog, and the grid still names the database
        // path.
        form.action(QStringLiteral("Refresh"))->trigger();
        QCOMPARE(dialogs.shown().size(), 4);
        QCOMPARE(form.grid()->item(0, 3)->text(), m_database);
    }

    void backupDialogAsksTwiceForAnExistingFile_data()
    {
        QTest::addColumn<QList<DialogButton>>("answers");
        QTest::addColumn<bool>("written");
        // Three answer lists: No to the first question, Yes then No, or Yes to both; only the last
        // writes the backup.
        QTest::addRow("no to the delete") << QList<DialogButton>{DialogButton::No} << false;
        QTest::addRow("yes, then no to the backup") << QList<DialogButton>{DialogButton::Yes, DialogButton::No} << false;
        QTest::addRow("yes twice") << QList<DialogButton>{DialogButton::Yes, DialogButton::Yes} << true;
    }
    void backupDialogAsksTwiceForAnExistingFile()
    {
        QFETCH(QList<DialogButton>, answers);
        QFETCH(bool, written);
        QDir().mkpath(QFileInfo(m_backup).absolutePath());
        // A file that is no database sits where the dialog proposes its backup, so OK finds an
        // existing file.
        makeNonDatabaseFile(m_backup);
        const QByteArray old = fileBytes(m_backup);
        ScriptedDialogs dialogs;
        dialogs.queueAnswers(answers);
        TFrmBackupDatabase dialog(m_database);
        // The dialog opens with the database as source and the dated default as destination.
        QCOMPARE(dialog.sourceEdit()->text(), m_database);
        QCOMPARE(dialog.destinationEdit()->text(), m_backup);
        dialog.OkClick();
        QCOMPARE(texts(dialogs).value(0), QStringLiteral("Confirm: The backup database file [") + m_backup
                     + QStringLiteral("] already exists,\r\nDo you want to delete the backup file?"));
        if (written) {
            // The third dialog confirms the backup, which holds every original row, and the dialog
            // closes as accepted.
            QCOMPARE(texts(dialogs).value(2), QStringLiteral("Information: Database has backuped to [") + m_backup
                         + QStringLiteral("] successfully!"));
            QCOMPARE(databaseDigest(m_backup), m_original);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else {
            // Unless both answers are Yes the existing file keeps its bytes, so a Yes to the
            // delete alone does not remove it.
            QCOMPARE(fileBytes(m_backup), old);
        }
    }

    void backupDialogWithAMissingSourceStaysOpen()
    {
        ScriptedDialogs dialogs;
        TFrmBackupDatabase dialog(m_database);
        // The source is padded with spaces and names a missing file; the warning shows the name
        // without the spaces, and no question is asked before it.
        dialog.sourceEdit()->setText(QStringLiteral("  ") + m_database + QStringLiteral(".none  "));
        dialog.OkClick();
        QCOMPARE(texts(dialogs), QStringList(QStringLiteral("Warning: Database file [") + m_database
                                             + QStringLiteral(".none] does not exist!")));
        // Nothing is written at the proposed destination.
        QVERIFY(!QFile::exists(m_backup));
    }

    // The "..." buttons: the picker starts at the file named, offers the
    // kind of file the box takes, and the choice fills the box.
    void browseButtonsFillTheirBoxes()
    {
        // ScriptedFileDialogs answers each picker in turn and records its starting folder, filter
        // and overwrite setting.
        ScriptedFileDialogs pickers;
        const QString otherDatabase = m_sandbox->path() + QStringLiteral("/Other.mdb");
        const QString otherBackup = m_sandbox->path() + QStringLiteral("/Other.bak");
        TFrmBackupDatabase backup(m_database);
        // The backup dialog has two "..." buttons, source first and destination second; the
        // restore dialog has one.
        const QList<QToolButton*> buttons = backup.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 2);
        pickers.queueAnswer(otherDatabase);
        buttons.at(0)->click();
        pickers.queueAnswer(otherBackup);
        buttons.at(1)->click();
        TFrmRestoreDatabase restore(m_database);
        pickers.queueAnswer(otherBackup);
        restore.findChild<QToolButton*>()->click();

        QCOMPARE(pickers.asked().size(), 3);
        // The source picker starts in the database's folder; both backup pickers are given the
        // proposed backup file itself as their folder.
        QCOMPARE(pickers.asked().at(0).folder, QFileInfo(m_database).absolutePath());
        QVERIFY(pickers.asked().at(0).filter.startsWith(QStringLiteral("Access Datbase Files(*.mdb)|*.mdb")));
        QCOMPARE(pickers.asked().at(1).folder, m_backup);
        QVERIFY(pickers.asked().at(1).filter.startsWith(QStringLiteral("Backup Files(*.bak)|*.bak")));
        QVERIFY(!pickers.asked().at(1).confirmOverwrite); // OK asks about an existing backup itself
        QCOMPARE(pickers.asked().at(2).folder, m_backup);
        QCOMPARE(backup.sourceEdit()->text(), otherDatabase);
        QCOMPARE(backup.destinationEdit()->text(), otherBackup);
        QCOMPARE(restore.sourceEdit()->text(), otherBackup);
    }

    void restoreDialogRestoresAGoodBackup()
    {
        ScriptedDialogs dialogs;
        // Two Yes answers go to the backup's questions; the queue is cleared before the restore.
        dialogs.queueAnswers({DialogButton::Yes, DialogButton::Yes});
        TFrmBackupDatabase backup(m_database);
        backup.OkClick();
        // Notes is emptied after the backup, so only a real restore can bring the digest back.
        DbConnection::open(m_database)->execute(QStringLiteral("DELETE FROM Notes"));
        dialogs.clear();
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmRestoreDatabase restore(m_database);
        // The restore dialog proposes the same dated backup as its source.
        QCOMPARE(restore.sourceEdit()->text(), m_backup);
        restore.OkClick();
        // The question warns that the database will be replaced and tells the user to back it up
        // first.
        QCOMPARE(dialogs.shown().value(0).caption, QStringLiteral("Question"));
        QCOMPARE(dialogs.shown().value(0).text,
                 QStringLiteral("The current database will be replaced by the data restored.\r\nPlease backup the current database file [")
                     + m_database + QStringLiteral("] firstly.\r\nAre you sure to restore the database file from [") + m_backup
                     + QStringLiteral("]?"));
        QCOMPARE(texts(dialogs).value(1),
                 QStringLiteral("Information: Restore the database file from [") + m_backup + QStringLiteral("] successfully."));
        QCOMPARE(databaseDigest(m_database), m_original);
    }

    // The failure text stays word for word, with the reason on a line of
    // its own, so the user can tell one cause from another.
    void restoreDialogRefusesABadBackup_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("reason");
        QTest::addRow("damaged") << true << QStringLiteral("malformed");
        QTest::addRow("not a database") << false << QStringLiteral("file is not a database");
    }
    void restoreDialogRefusesABadBackup()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, reason);
        // The bad backup sits at the default source, so the restore dialog proposes it unchanged.
        QDir().mkpath(QFileInfo(m_backup).absolutePath());
        if (damaged)
            makeDamagedCopy(m_database, m_backup);
        else
            makeNonDatabaseFile(m_backup);
        const QByteArray before = fileBytes(m_database);
        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmRestoreDatabase restore(m_database);
        restore.OkClick();
        const QStringList lines = texts(dialogs).value(1).split(QStringLiteral("\r\n"));
        // Split on \r\n, the warning has seven lines: heading, reason, a blank line, and four
        // lines of fixed advice.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("Warning: Fail to restore the database file from [") + m_backup + QStringLiteral("]."));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Reason: Refused to restore from a bad backup: ")) && lines[1].contains(reason),
                 qPrintable(lines[1]));
        QCOMPARE(lines.mid(2), QStringList({QString(), QStringLiteral("To success restoring: "),
                                            QStringLiteral("1. Make sure the source file is not corrupted, "),
                                            QStringLiteral("2, Make sure no other application access the source database exclusively; "),
                                            QStringLiteral("Please take corrective actions and try again!")}));
        // The refused restore leaves the database byte for byte as it was.
        QCOMPARE(fileBytes(m_database), before);
    }

    // The engine copies damaged pages as they are; the copy is kept, with a warning.
    void backupDialogOfADamagedDatabaseWarns()
    {
        // The zeroed-page copy becomes the source, while the destination stays the proposed
        // backup.
        const QString damaged = m_sandbox->path() + QStringLiteral("/damaged.mdb");
        makeCopyWithOnePageZeroed(m_database, damaged);
        ScriptedDialogs dialogs;
        dialogs.queueAnswers({DialogButton::Yes});
        TFrmBackupDatabase dialog(m_database);
        dialog.sourceEdit()->setText(damaged);
        dialog.OkClick();
        const QStringList lines = texts(dialogs).constLast().split(QStringLiteral("\r\n"));
        // The first line says the backup was written but is not sound, the second gives the
        // reason, and the file is kept.
        QCOMPARE(lines.value(0), QStringLiteral("Warning: Database has backuped to [") + m_backup
                                     + QStringLiteral("], but the copy is not sound."));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("Reason: ")), qPrintable(lines.value(1)));
        QVERIFY(QFile::exists(m_backup));
    }

    void backupDialogFailureGivesTheReason_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("reason");
        // Two destinations the backup cannot write: an existing folder, or the installed database
        // itself while another file is the source.
        QTest::addRow("a folder") << QStringLiteral("FOLDER") << QStringLiteral("not a regular file");
        QTest::addRow("the installed database") << QStringLiteral("INSTALLED")
                                                << QStringLiteral("is the installed Velmora database");
    }
    void backupDialogFailureGivesTheReason()
    {
        QFETCH(QString, destination);
        QFETCH(QString, reason);
        // Another file as the source, so the destination is not the source itself.
        const QString source = m_sandbox->path() + QStringLiteral("/other.mdb");
        makeDemoDatabase(source);
        // The placeholders are replaced here because both paths exist only once the sandbox is
        // made.
        if (destination == QLatin1String("FOLDER")) {
            destination = m_sandbox->path() + QStringLiteral("/a folder");
            QVERIFY(QDir().mkpath(destination));
        } else {
            destination = m_database;
        }
        const QByteArray before = fileBytes(m_database);
        ScriptedDialogs dialogs;
        // Two Yes answers are queued so that any question about the existing destination lets the
        // run go on to the copy and its failure.
        dialogs.queueAnswers({DialogButton::Yes, DialogButton::Yes});
        TFrmBackupDatabase dialog(m_database);
        dialog.sourceEdit()->setText(source);
        dialog.destinationEdit()->setText(destination);
        dialog.OkClick();
        // Only the last dialog is checked: a heading naming the destination, the reason, then the
        // advice from the fourth line to the end.
        const QStringList lines = texts(dialogs).constLast().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("Warning: Fail to backup the database file to [") + destination + QStringLiteral("]."));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("Reason: ")) && lines.value(1).contains(reason), qPrintable(lines.value(1)));
        QCOMPARE(lines.value(3), QStringLiteral("To success backuping: "));
        QCOMPARE(lines.constLast(), QStringLiteral("Please take corrective actions and try again!"));
        // In both rows the installed database keeps its bytes.
        QCOMPARE(fileBytes(m_database), before);
        // In the folder row, the folder is still a folder after the failure.
        QVERIFY(QFileInfo(m_sandbox->path() + QStringLiteral("/a folder")).isDir() || destination == m_database);
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    QString m_database;
    QString m_backup;
    // The digest of the demo database as init made it.
    QMap<QString, TableDigest> m_original;
};

// QTEST_MAIN builds a full application, since these tests create and show widgets.
QTEST_MAIN(TestFrmDatabaseManager)
#include "tst_frm_database_manager.moc"
