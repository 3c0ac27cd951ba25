#pragma once
// What the Locations, Regions and Resources lists share: the read-only grid
// over the data module's query, their tool bar, the commands the main window
// sends them, and the check before the window may go. Each list adds its
// columns, its entry page or editor, and what Add and Open do.

#include "components/grid_column.h"
#include "components/image_lists.h"
#include "velmora/lists/reference_list_commands.h"
#include "velmora/shell/list_window.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace velmora {

class DataGrid;
class DataSet;
class DataSetGridModel;
class TDMVelmora;

class ReferenceListWindow : public ListWindow {
    Q_OBJECT
public:
    ReferenceListWindow(TDMVelmora& dm, ReferenceList list, QWidget* parent = nullptr,
                        BusPresence presence = BusPresence::Listen);
    ~ReferenceListWindow() override;

    ReferenceList list() const { return m_list; }
    DataSet* query() const;
    DataGrid* grid() const { return m_grid; }
    DataSetGridModel* gridModel() const { return m_model; }
    // action(): the tool bar's commands are named "Add", "Save", "Delete",
    // "Open", "Clone", "Copy", "Paste", "CopyToClipboard", "Refresh",
    // "Print", "PrintPreview"; the list lacks some of them.

    // The selected rows as text, a line per row and a tab between cells, as
    // Copy to Clipboard puts them there.
    QString selectedRowsText() const;
    // False (after telling the user) while the current row may not be posted.
    bool canClose() override;
    // The entry pages below the grid (locations, regions); made on first use.
    QTabWidget* entryPages();

protected:
    TDMVelmora& dm() const { return m_dm; }
    // The Color column the three lists start with: a swatch of the colour.
    static GridColumn colorColumn();
    // Called once from the derived constructor, when the columns are known.
    void buildGrid(const QList<GridColumn>& columns);
    // Save, Delete and the copy buttons act only while the table has rows.
    virtual void updateActions();
    // The list's commands: Add, Save, Delete, Copy, Paste (locations,
    // regions) or Add, Open, Delete (resources); Clone, Copy to Clipboard,
    // Refresh.
    void buildToolBar();
    QAction* addCommand(const QString& name, const QString& text, ToolBarImage icon, const QKeySequence& shortcut,
                        const std::function<void()>& run);
    void addHowDoI(const QList<QPair<QString, QString>>& topics); // caption, help topic

    void onNew() override;
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onPrint() override;
    void onPrintPreview() override;
    void onGridBackground() override;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Clone: the copy of the current row, then what the list does with it.
    virtual void afterClone() {}
    // Resources: the editor on the current row.
    virtual void onOpen() {}
    void clone();
    void copyToClipboard();

private:
    void print(bool preview);

    TDMVelmora& m_dm;
    ReferenceList m_list;
    QVBoxLayout* m_layout = nullptr;
    QSplitter* m_splitter = nullptr;
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    QTabWidget* m_pages = nullptr;
    QMenu* m_howDoI = nullptr;
};

} // namespace velmora
