#pragma once
// The database manager's main window: the database in a one-row grid and the
// actions that back it up, restore, compress and update it.

#include <QMainWindow>

class QAction;
class QMenu;
class QTableWidget;

namespace velmora {

namespace platform {
class WindowBusListener;
}

class TFrmDatabaseManager : public QMainWindow {
    Q_OBJECT
public:
    // Works on the installed database file when databasePath is empty.
    explicit TFrmDatabaseManager(const QString& databasePath = QString(), QWidget* parent = nullptr);

    QString databasePath() const { return m_databasePath; }
    QTableWidget* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_contextMenu; }
    // By the action's name: "Backup", "Restore", "Compress", "Update",
    // "Refresh", "Content", "About", "Exit".
    QAction* action(const QString& name) const;

    void FillGrid();
    void RefreshExecute();
    void CompressExecute();
    void UpdateExecute();
    void BackupExecute();
    void RestoreExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* addAction(const QString& name, const QString& caption, const QString& hint);
    void buildMenus();
    bool CompactDatabase();
    void showFormSilently();

    QString m_databasePath;
    QTableWidget* m_grid = nullptr;
    QMenu* m_contextMenu = nullptr;
    platform::WindowBusListener* m_listener = nullptr;
};

} // namespace velmora
