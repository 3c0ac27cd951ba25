/*
 * Runs the database manager window: a one-row grid that shows the database file when it exists,
 * and eight named actions shared by the menu bar, toolbar and grid context menu. Each action runs
 * one job on m_databasePath. Backup and restore go through their dialogs, compaction through
 * DatabaseMaintenance, the 3.X to 4.0 column update through TDMDatabaseManager, and refresh
 * refills the grid. The constructor must create the actions before it connects them or builds the
 * menus, because both look them up by object name. On each show the window refills the grid; on
 * the first show it also starts listening on the window bus under its title.
 */
#include "tools/dbtool/frm_database_manager.h"

#include "foundation/about_window.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"
#include "foundation/wait_cursor.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"
#include "platform/window_bus.h"
#include "tools/dbtool/database_maintenance.h"
#include "tools/dbtool/database_manager_texts.h"
#include "tools/dbtool/dm_database_manager.h"
#include "tools/dbtool/frm_backup_database.h"
#include "tools/dbtool/frm_restore_database.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmDatabaseManager");
const QString kCrLf = QStringLiteral("\r\n");

void log(const QString& text)
{
    SendDebugMessage(kChannel, 0, text);
}


} // namespace

TFrmDatabaseManager::TFrmDatabaseManager(const QString& databasePath, QWidget* parent)
    : QMainWindow(parent),
      m_databasePath(databasePath.isEmpty() ? DatabaseMaintenance::InstalledDatabasePath() : databasePath)
{
    setObjectName(QStringLiteral("FrmDatabaseManager"));
    setWindowTitle(ReadProductName() + QStringLiteral(" Database Manager"));
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("DB"), QStringLiteral("Database Type"), QStringLiteral("Name"),
                                       QStringLiteral("Database Path"), QStringLiteral("Version")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // The path takes the room the window gives; the short columns fit their text.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // A right click emits customContextMenuRequested, which buildMenus connects to the context
    // menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(m_grid);
    // Called to create the status bar, where the actions' status tips and CompactDatabase's
    // message appear.
    statusBar();

    addAction(QStringLiteral("Backup"), QStringLiteral("Backup"), QStringLiteral("Backup Database"));
    addAction(QStringLiteral("Restore"), QStringLiteral("Restore"), QStringLiteral("Restore Database"));
    addAction(QStringLiteral("Compress"), QStringLiteral("Compress"), QStringLiteral("Compress Database"));
    // The object name, not the caption, is the key later passed to action(), so the two can differ
    // as they do here.
    addAction(QStringLiteral("Update"), QStringLiteral("Update DB 3.X To 4.0"), QStringLiteral("Update DB 3.X To 4.0"));
    addAction(QStringLiteral("Refresh"), QStringLiteral("Refresh"), QString());
    addAction(QStringLiteral("Content"), QStringLiteral("Content"), QStringLiteral("Help Content"));
    addAction(QStringLiteral("About"), QStringLiteral("About"), QStringLiteral("About this application"));
    addAction(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("Exit this application"));
    connect(action(QStringLiteral("Backup")), &QAction::triggered, this, &TFrmDatabaseManager::BackupExecute);
    connect(action(QStringLiteral("Restore")), &QAction::triggered, this, &TFrmDatabaseManager::RestoreExecute);
    connect(action(QStringLiteral("Compress")), &QAction::triggered, this, &TFrmDatabaseManager::CompressExecute);
    // A column that cannot be added ends the update with the error report.
    connect(action(QStringLiteral("Update")), &QAction::triggered, this,
            [this] { RunReportingErrors(this, [this] { UpdateExecute(); }); });
    connect(action(QStringLiteral("Refresh")), &QAction::triggered, this, &TFrmDatabaseManager::RefreshExecute);
    connect(action(QStringLiteral("Content")), &QAction::triggered, this,
            [] { ShowHelpFile(QLatin1String(kDatabaseManagerHelpTopic)); });
    connect(action(QStringLiteral("About")), &QAction::triggered, this, [this] {
        TFrmAbout about(this);
        about.exec();
    });
    connect(action(QStringLiteral("Exit")), &QAction::triggered, this, &QWidget::close);
    // Must come after every addAction call, because action() returns nullptr for a name that has
    // not been created yet.
    buildMenus();

    setMinimumSize(89, 112);
    if (const QScreen* screen = QApplication::primaryScreen())
        setMaximumSize(screen->availableGeometry().size());
    resize(640, 260);
}

QAction* TFrmDatabaseManager::addAction(const QString& name, const QString& caption, const QString& hint)
{
    // Created as a direct child of the window, which lets action() find it by object name. It is
    // not added to the window itself; buildMenus places it.
    auto* created = new QAction(caption, this);
    created->setObjectName(name);
    // When the hint is empty, the tooltip falls back to the caption while the status tip stays
    // empty; Refresh is the action that uses this.
    created->setToolTip(hint.isEmpty() ? caption : hint);
    created->setStatusTip(hint);
    return created;
}

QAction* TFrmDatabaseManager::action(const QString& name) const
{
    // Only direct children are searched, and an unknown name gives nullptr.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TFrmDatabaseManager::buildMenus()
{
    QMenu* database = menuBar()->addMenu(QStringLiteral("&Database"));
    // The same QAction objects appear in the menu, toolbar and context menu, so triggering any of
    // them runs the one connected slot.
    for (const char* name : {"Backup", "Restore", "Compress", "Update", "Refresh"})
        database->addAction(action(QLatin1String(name)));
    database->addSeparator();
    database->addAction(action(QStringLiteral("Exit")));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(action(QStringLiteral("Content")));
    help->addAction(action(QStringLiteral("About")));

    QToolBar* tools = addToolBar(QStringLiteral("Actions"));
    tools->setMovable(false);
    for (const char* name : {"Backup", "Restore", "Compress", "Update", "Refresh"})
        tools->addAction(action(QLatin1String(name)));
    tools->addSeparator();
    tools->addAction(action(QStringLiteral("Exit")));

    m_contextMenu = new QMenu(this);
    m_contextMenu->addAction(action(QStringLiteral("Compress")));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action(QStringLiteral("Backup")));
    m_contextMenu->addAction(action(QStringLiteral("Restore")));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action(QStringLiteral("Update")));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(action(QStringLiteral("Exit")));
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_contextMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

void TFrmDatabaseManager::showEvent(QShowEvent* event)
{
    // Refilled on every show, so the grid reflects whether the file exists at that moment.
    FillGrid();
    // The listener is created once. Later shows find it set and skip registration, so the title is
    // never registered on the bus twice.
    if (!m_listener) {
        m_listener = new platform::WindowBusListener(this);
        connect(m_listener, &platform::WindowBusListener::posted, this, [this](int message, qint64, qint64) {
            if (message == WM_ShowFormSilently)
                showFormSilently();
        });
        // listen fails when another window already holds this title. The window then only logs the
        // failure and keeps running.
        if (!m_listener->listen(windowTitle()))
            log(QStringLiteral("TFrmDatabaseManager: the caption is already taken."));
    }
    QMainWindow::showEvent(event);
}

void TFrmDatabaseManager::showFormSilently()
{
    log(QStringLiteral("ShowFormSilently is called!"));
    showNormal();
    raise();
    activateWindow();
}

void TFrmDatabaseManager::FillGrid()
{
    // Clearing first means a missing file leaves an empty grid rather than a stale row.
    m_grid->setRowCount(0);
    if (!QFileInfo(m_databasePath).isFile())
        return;
    m_grid->setRowCount(1);
    // Every cell except the path is fixed text; the only check made is whether the file exists.
    const QStringList cells{QStringLiteral("DB1"), QStringLiteral("Access"), QStringLiteral("VelmoraV4"), m_databasePath,
                            QStringLiteral("4.0")};
    for (int column = 0; column < cells.size(); ++column)
        m_grid->setItem(0, column, new QTableWidgetItem(cells[column]));
}

void TFrmDatabaseManager::RefreshExecute()
{
    // A missing file only produces a warning and returns before FillGrid, so the grid keeps
    // whatever row it had.
    if (!QFileInfo(m_databasePath).isFile()) {
        ShowMessageBox(mbWarning, MissingDatabaseText(m_databasePath));
        return;
    }
    FillGrid();
}

void TFrmDatabaseManager::BackupExecute()
{
    TFrmBackupDatabase dialog(m_databasePath, this);
    dialog.exec();
}

void TFrmDatabaseManager::RestoreExecute()
{
    TFrmRestoreDatabase dialog(m_databasePath, this);
    dialog.exec();
    // Refilled after the dialog closes, whatever its result, because a restore may have replaced
    // the file.
    FillGrid();
}

void TFrmDatabaseManager::CompressExecute()
{
    if (!QFileInfo(m_databasePath).isFile()) {
        ShowWarning(MissingDatabaseText(m_databasePath));
        return;
    }
    if (!AskConfirm(QStringLiteral("Start to compress the database file [") + m_databasePath + QStringLiteral("]?"), false,
                    true))
        return;
    // The WaitCursor lives only inside this block, so the normal cursor is back before either
    // message box appears.
    bool compressed = false;
    {
        const WaitCursor wait;
        compressed = CompactDatabase();
    }
    if (compressed)
        ShowInformation(QStringLiteral("Compress the database file successfully!"));
    else
        ShowWarning(QStringLiteral("Fail to compress the database file!"));
}

// On failure, the detailed warning with the reason and advice is shown here, and CompressExecute
// then adds its short warning. On success, the status bar message remains after the information
// box closes.
bool TFrmDatabaseManager::CompactDatabase()
{
    try {
        DatabaseMaintenance(m_databasePath).compact();
        statusBar()->showMessage(QStringLiteral("Compress the database file successfully!"));
        return true;
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Fail to compress ") + m_databasePath + kCrLf + QStringLiteral("Reason: ")
            + Exception::messageOf(error) + kCrLf + kCrLf + QStringLiteral("To success compress:") + kCrLf
            + QStringLiteral("1, Make sure the file exist there; ") + kCrLf
            + QStringLiteral("2, Make sure the file is not corrupted; ") + kCrLf
            + QStringLiteral("3, Make sure no other application access this file exclusively.") + kCrLf
            + QStringLiteral("Please take corrective actions and try again!");
        log(QStringLiteral("TFrmDatabaseManager.CompactDatabase: ") + text);
        ShowWarning(text);
        return false;
    }
}

void TFrmDatabaseManager::UpdateExecute()
{
    if (!AskConfirm(QStringLiteral("This operation is to update Velmora Database. \r\n"
                                   "It is only necessary for those people who have installed Velmora 2.X/3.X before. \r\n"
                                   "If the first version you installed is equal to or later than 4.0, the operation will do nothing. \r\n"
                                   "Before update, please close all other Velmora application.\r\n"
                                   "To Continue?"),
                    true, true))
        return;
    TDMDatabaseManager module(m_databasePath);
    // A connection failure is reported here with its own advice and ends the update. Errors from
    // UpdateDB30To40 leave this method and reach the error report set up on the Update action's
    // connection.
    try {
        module.ConnectToServer();
    } catch (const std::exception& error) {
        CommShowException(error, QStringLiteral("Fail to connect to the server."),
                          QStringLiteral("To success connect:\r\n1, Make sure the server exist there; \r\n"
                                         "2, Set the database file path correctly; \r\n"
                                         "3, Make sure logon information is correct."),
                          true);
        return;
    }
    {
        const WaitCursor wait;
        // The WaitCursor ends with this block, so the cursor returns to normal whether the update
        // returns or raises.
        module.UpdateDB30To40();
    }
    module.Disconnect();
    // Shown only when no error left UpdateDB30To40.
    ShowInformation(QStringLiteral("Update Database from 2.X/3.X to 4.0 Successfully!"));
}

} // namespace velmora
