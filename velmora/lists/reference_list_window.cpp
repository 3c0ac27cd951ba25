/*
 * Shows one reference list: a toolbar, a read-only grid over the data module's query, and
 * optionally a tab widget of entry pages under the grid in a vertical splitter. The constructor
 * creates only the layout, toolbar, splitter, grid and an empty model; buildGrid gives the model
 * its columns and query and ties the query's changes to updateActions, while buildToolBar,
 * entryPages and addHowDoI add the rest. Toolbar actions call runCommand with a ListCommand or
 * call a member directly, and updateActions enables them from whether the query has rows. The
 * column layout is saved under the list's caption on hide and when the window goes while visible,
 * and restored in buildGrid.
 */
#include "velmora/lists/reference_list_window.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/dm_print.h"
#include "components/grid_clipboard.h"
#include "components/grid_popup_menu.h"
#include "components/grid_styles.h"
#include "components/grid_table_printout.h"
#include "components/image_lists.h"
#include "components/grid_background.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/wait_cursor.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Example: Locations gives the key "Velmora Center\Locations".
QString settingsKeyOf(ReferenceList list)
{
    return QStringLiteral("Velmora Center\\") + referenceListInfo(list).caption;
}

} // namespace

ReferenceListWindow::ReferenceListWindow(TDMVelmora& dm, ReferenceList list, QWidget* parent, BusPresence presence)
    : ListWindow(referenceListInfo(list).caption, settingsKeyOf(list), parent, presence), m_dm(dm), m_list(list)
{
    setObjectName(referenceListInfo(list).caption);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    addToolBar(m_layout);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_layout->addWidget(m_splitter, 1);
    m_grid = new DataGrid(m_splitter);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // The model has no columns or dataset until buildGrid runs.
    m_model = new DataSetGridModel(this);
    m_splitter->addWidget(m_grid);
}

// The layout is kept when the window is hidden or goes while shown; a window
// never shown (one made to print) leaves the user's layout alone.
ReferenceListWindow::~ReferenceListWindow()
{
    // Only a visible window saves here; a hidden one already saved in hideEvent.
    if (isVisible())
        m_grid->saveColumnLayout(referenceListInfo(m_list).caption);
}

DataSet* ReferenceListWindow::query() const
{
    // The query is looked up on each call rather than kept.
    return referenceListQuery(m_dm, m_list);
}

void ReferenceListWindow::buildGrid(const QList<GridColumn>& columns)
{
    // The lists are read-only: their rows change through the entry page or
    // the editor, never in a cell.
    QList<GridColumn> readOnly = columns;
    for (GridColumn& column : readOnly)
        column.readOnly = true;
    m_model->setColumns(readOnly);
    m_model->setDataSet(query());
    m_grid->setGridModel(m_model);
    m_grid->setGridStyleSheet(ReadOnlyStyleSheet());
    // The columns share the grid's width; the last one takes what is left.
    m_grid->header()->setStretchLastSection(true);
    // Restores under the same caption that hideEvent and the destructor save to.
    m_grid->restoreColumnLayout(referenceListInfo(m_list).caption);
    // Both data and state changes recompute which actions are enabled.
    connect(query(), &DataSet::dataChanged, this, &ReferenceListWindow::updateActions);
    connect(query(), &DataSet::stateChanged, this, &ReferenceListWindow::updateActions);
}

GridColumn ReferenceListWindow::colorColumn()
{
    // The Color column is 56 wide and uses a color editor.
    GridColumn color{QStringLiteral("Color"), tr("Color"), 56};
    color.editor = GridColumnEditor::color(false);
    return color;
}

QTabWidget* ReferenceListWindow::entryPages()
{
    // Created on the first call only; later calls return the same widget.
    if (!m_pages) {
        m_pages = new QTabWidget(m_splitter);
        m_pages->setObjectName(QStringLiteral("EntryPages"));
        m_pages->setDocumentMode(true);
        m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_splitter->addWidget(m_pages);
        // The grid takes what the page does not need.
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 0);
    }
    return m_pages;
}

QAction* ReferenceListWindow::addCommand(const QString& name, const QString& text, ToolBarImage icon,
                                         const QKeySequence& shortcut, const std::function<void()>& run)
{
    auto* action = new QAction(ToolBarIcon(icon), text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut works only while focus is inside this window, so Delete or Return in
        // another window does not trigger it.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Example: "&Add" with Ctrl+N gives the tip "Add (Ctrl+N)", written in the platform's own
        // key names.
        action->setToolTip(QString(text).remove(QLatin1Char('&')) + QStringLiteral(" (") +
                           shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    connect(action, &QAction::triggered, this, run);
    // Only the everyday commands carry their text beside the image, so the
    // bar fits a narrow window; the others tell theirs as a tip.
    static const QStringList kNamed{QStringLiteral("Add"), QStringLiteral("Open"), QStringLiteral("Save"),
                                    QStringLiteral("Delete")};
    if (!kNamed.contains(name))
        action->setPriority(QAction::LowPriority);
    toolBar()->addAction(action);
    // Also added to the window itself, so the shortcut works while focus is in the grid or the
    // entry pages.
    QWidget::addAction(action);
    return action;
}

void ReferenceListWindow::buildToolBar()
{
    // Resources gets Open on Return instead of Save, and no Copy or Paste.
    const bool resources = m_list == ReferenceList::Resources;
    addCommand(QStringLiteral("Add"), tr("&Add"), ToolBarImage::Add, QKeySequence(Qt::CTRL | Qt::Key_N),
               [this] { runCommand(ListCommand::New); });
    if (resources) {
        addCommand(QStringLiteral("Open"), tr("&Open"), ToolBarImage::Open, QKeySequence(Qt::Key_Return),
                   [this] { onOpen(); });
    } else {
        addCommand(QStringLiteral("Save"), tr("&Save"), ToolBarImage::Save,
                   QKeySequence(Qt::CTRL | Qt::Key_S), [this] { runCommand(ListCommand::Save); });
    }
    addCommand(QStringLiteral("Delete"), tr("&Delete"), ToolBarImage::Delete, QKeySequence(Qt::Key_Delete),
               [this] { runCommand(ListCommand::Delete); });
    toolBar()->addSeparator();
    if (!resources) {
        addCommand(QStringLiteral("Copy"), tr("&Copy"), ToolBarImage::Copy, {}, [this] {
            m_dm.CopyDBRecord(query());
            // Rechecked after a copy so Paste can become enabled.
            updateActions();
        });
        addCommand(QStringLiteral("Paste"), tr("&Paste"), ToolBarImage::Paste, {},
                   [this] { RunReportingErrors(this, [this] { m_dm.PasteDBRecord(query()); }); });
    }
    addCommand(QStringLiteral("Clone"), tr("C&lone"), ToolBarImage::New, {}, [this] { clone(); });
    addCommand(QStringLiteral("CopyToClipboard"), tr("Copy to Clip&board"), ToolBarImage::Copy, {},
               [this] { copyToClipboard(); });
    toolBar()->addSeparator();
    addCommand(QStringLiteral("Refresh"), tr("&Refresh"), ToolBarImage::Refresh, QKeySequence(Qt::Key_F5),
               [this] { runCommand(ListCommand::Refresh); });
    addCommand(QStringLiteral("Print"), tr("&Print"), ToolBarImage::Print, QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { runCommand(ListCommand::Print); });
    addCommand(QStringLiteral("PrintPreview"), tr("Print Pre&view"), ToolBarImage::PrintPreview, {},
               [this] { runCommand(ListCommand::PrintPreview); });
}

void ReferenceListWindow::addHowDoI(const QList<QPair<QString, QString>>& topics)
{
    m_howDoI = new QMenu(tr("How Do I?"), this);
    // Each help action captures its topic by value, so it stays valid after topics is gone.
    for (const auto& [caption, topic] : topics)
        m_howDoI->addAction(caption, this, [topic] { ShowHelpFile(topic); });
    // The expanding spacer pushes the How Do I? button to the right end of the toolbar.
    auto* spacer = new QWidget(toolBar());
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar()->addWidget(spacer);
    auto* button = new QToolButton(toolBar());
    button->setObjectName(QStringLiteral("HowDoI"));
    button->setText(m_howDoI->title());
    button->setIcon(ToolBarIcon(ToolBarImage::Help));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(m_howDoI);
    toolBar()->addWidget(button);
}

void ReferenceListWindow::updateActions()
{
    const bool hasRows = HasRecords(query());
    // A name the toolbar lacks, such as Open outside Resources or Save in Resources, is skipped by
    // the null check.
    for (const char* name : {"Save", "Delete", "Open", "Copy", "Clone", "CopyToClipboard", "Print", "PrintPreview"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
    if (QAction* paste = action(QStringLiteral("Paste")))
        paste->setEnabled(m_dm.CanPasteDBRecord(query()));
}

void ReferenceListWindow::onNew()
{
    RunReportingErrors(this, [this] {
        // Focus moves to the grid only when a row was added.
        if (AddReferenceEntry(m_dm, m_list))
            m_grid->setFocus();
    });
}

void ReferenceListWindow::onDelete()
{
    RunReportingErrors(this, [this] { DeleteReferenceEntries(m_dm, m_list, m_grid); });
    // Enablement is recomputed because the delete may have emptied the list.
    updateActions();
}

void ReferenceListWindow::onSave()
{
    RunReportingErrors(this, [this] {
        // Focus leaves any entry page editor before the post runs.
        m_grid->setFocus();
        const WaitCursor wait;
        PostEdition(query());
    });
}

void ReferenceListWindow::onRefresh()
{
    // Refresh reopens the query through the data module.
    RunReportingErrors(this, [this] { m_dm.OpenQuery(query()); });
    updateActions();
}

void ReferenceListWindow::onPrint()
{
    print(false);
}

void ReferenceListWindow::onPrintPreview()
{
    print(true);
}

void ReferenceListWindow::print(bool preview)
{
    // Capturing by reference is enough here: preview and this are only used while the call runs.
    RunReportingErrors(this, [&] {
        TDMPrint printing;
        GridPrintable printable(*m_grid, referenceListInfo(m_list).caption);
        if (preview)
            printing.PrintPreviewControl(&printable, this);
        else
            printing.PrintControl(&printable, this);
    });
}

void ReferenceListWindow::onGridBackground()
{
    ApplyGridBackground(referenceListInfo(m_list).backgroundValue, m_grid);
}

void ReferenceListWindow::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    // Each time the window shows, the grid popup menu is pointed at this window's grid.
    SetGridPopupMenuGrid(m_grid);
    // The background is applied again from its Options value on every show.
    onGridBackground();
    updateActions();
}

void ReferenceListWindow::hideEvent(QHideEvent* event)
{
    // Saved before the base class hides the window, while the grid still holds the user's layout.
    m_grid->saveColumnLayout(referenceListInfo(m_list).caption);
    ListWindow::hideEvent(event);
}

void ReferenceListWindow::clone()
{
    RunReportingErrors(this, [this] {
        // afterClone runs only when a copy was made, i.e. the new key is non-zero.
        if (CloneReferenceEntry(m_dm, m_list) != 0)
            afterClone();
    });
    updateActions();
}

void ReferenceListWindow::copyToClipboard()
{
    CopySelectedGridRows(*m_grid);
}

QString ReferenceListWindow::selectedRowsText() const
{
    return SelectedGridRowsText(*m_grid);
}

bool ReferenceListWindow::canClose()
{
    // Locations and regions may refuse to close on a row that fails validation; resources and
    // holidays always close.
    return CanCloseReferenceList(m_dm, m_list);
}

} // namespace velmora
