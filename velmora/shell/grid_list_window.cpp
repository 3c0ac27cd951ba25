/*
 * Assembles a grid list window. From top to bottom it stacks the inherited tool bar, a find panel
 * and a grid that takes the remaining height, with no margins or spacing. A change of search in
 * the find panel reaches the subclass's onSearchChanged. Show and hide bracket the window's
 * visible time: showing points the grid popup menu at this grid and applies the background option;
 * hiding saves the column layout and clears the main window's message. The presence decides
 * whether the window sends status text and keeps its find history.
 */
#include "velmora/shell/grid_list_window.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/find_panel.h"
#include "components/grid_background.h"
#include "components/grid_popup_menu.h"
#include "components/grid_table_printout.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"

#include <QDialog>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The main window's title, which serves as the address for the status messages.
const QString kMainCaption = QStringLiteral("Velmora Center");

} // namespace

GridListWindow::GridListWindow(const QString& caption, const GridListParts& parts, QWidget* parent,
                               BusPresence presence)
    : ListWindow(caption, QStringLiteral("Velmora Center\\") + parts.formKey, parent, presence)
    , m_parts(parts)
    , m_presence(presence)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    addToolBar(m_layout);
    m_findPanel = new FindPanel(parts.formKey, parts.findLabel, this);
    connect(m_findPanel, &FindPanel::searchChanged, this,
            [this] { RunReportingErrors(this, [this] { onSearchChanged(); }); });
    m_layout->addWidget(m_findPanel);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // Stretch 1 gives the grid all the height the tool bar and find panel leave over.
    m_layout->addWidget(m_grid, 1);
    m_model = new DataSetGridModel(this);
}

// The layout is kept when the window goes while shown; a window never shown
// (one made to print) leaves the user's layout and find history alone.
GridListWindow::~GridListWindow()
{
    if (isVisible())
        m_grid->saveColumnLayout(m_parts.gridName);
    if (m_presence == BusPresence::Listen)
        m_findPanel->store();
}

void GridListWindow::restoreGridLayout()
{
    m_grid->restoreColumnLayout(m_parts.gridName);
}

void GridListWindow::insertAboveGrid(QWidget* widget)
{
    // Inserting at the grid's current index pushes the grid down, so each new widget lands below
    // any widget inserted earlier and just above the grid.
    m_layout->insertWidget(m_layout->indexOf(m_grid), widget);
}

void GridListWindow::findNow(const QString& text)
{
    m_findPanel->findNow(text);
}

void GridListWindow::clearFind()
{
    m_findPanel->clear();
}

void GridListWindow::clearAllFind()
{
    m_findPanel->clearAll();
}

QStringList GridListWindow::findItems() const
{
    return m_findPanel->items();
}

void GridListWindow::print(bool preview)
{
    RunReportingErrors(this, [&] { PrintGrid(*m_grid, caption(), preview, this); });
}

int GridListWindow::runDialog(QDialog& dialog)
{
    // A test's runner replaces exec; without one, the dialog runs modally.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void GridListWindow::sendStatusText(const QString& text)
{
    // A hidden or silent window sends nothing, so only the list on screen updates the main
    // window's message panel.
    if (isVisible() && m_presence == BusPresence::Listen)
        SendStringMessageToWindow(kMainCaption, text, 0);
}

void GridListWindow::onGridBackground()
{
    ApplyGridBackground(m_parts.backgroundOption, m_grid);
}

void GridListWindow::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    // Set on every show, so the popup menu acts on the grid shown last.
    SetGridPopupMenuGrid(m_grid);
    onGridBackground();
}

void GridListWindow::hideEvent(QHideEvent* event)
{
    // Saved on every hide, so switching pages keeps the columns even when the window is later
    // destroyed while hidden.
    m_grid->saveColumnLayout(m_parts.gridName);
    // The empty string clears the main window's message panel once this list is out of sight.
    if (m_presence == BusPresence::Listen)
        SendStringMessageToWindow(kMainCaption, QString(), 0);
    ListWindow::hideEvent(event);
}

} // namespace velmora
