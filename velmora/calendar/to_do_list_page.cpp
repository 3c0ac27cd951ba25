/*
 * Builds the to-do page: a grid model over the given query with Done, Name and Description
 * columns, and a text-only toolbar whose actions work on that query through the data module. Each
 * action is kept in the actions map under its object name.
 */
#include "velmora/calendar/to_do_list_page.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace velmora {

ToDoListPage::ToDoListPage(TDMVelmora& dm, DataSet* toDos, QWidget* parent) : QWidget(parent)
{
    m_model = new DataSetGridModel(this);
    m_model->setColumns({{QStringLiteral("IsFinished"), QStringLiteral("Done"), 50},
                         {QStringLiteral("Name"), QStringLiteral("Name"), 200},
                         {QStringLiteral("Description"), QStringLiteral("Description"), 320}});
    m_model->setDataSet(toDos);
    m_grid = new DataGrid(this);
    m_grid->setGridModel(m_model);
    // Column 1 is Name, so rows start in name order.
    m_model->sort(1, Qt::AscendingOrder);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command gets a toolbar action, a triggered connection with this page as context, and a
    // map entry. Several lambdas capture dm by reference, so the data module must outlive the
    // page.
    auto add = [this, bar](const QString& name, const QString& text, std::function<void()> work) {
        auto* action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, std::move(work));
        m_actions.insert(name, action);
    };
    add(QStringLiteral("ActionAddToDo"), QStringLiteral("Add To Do"), [this, toDos] {
        // Only while the list is in front: the command has a key of its own.
        if (!isVisible() || !toDos || !toDos->isActive())
            return;
        // The new row is posted at once and the query returned to browse mode.
        toDos->append();
        PostEdition(toDos);
        toDos->checkBrowseMode();
    });
    add(QStringLiteral("ActionDeleteToDo"), QStringLiteral("Delete To Do"), [this, &dm, toDos] {
        dm.DeleteSelectedEntries(toDos, m_grid, QStringLiteral("ToDoListID"), kRecordPositionColumn, true);
    });
    // Browse mode is restored only when the post succeeds, so a failed edit stays open.
    add(QStringLiteral("ActionSaveToDo"), QStringLiteral("Save Edit"), [toDos] {
        if (toDos && toDos->isEditing() && PostEdition(toDos))
            toDos->checkBrowseMode();
    });
    add(QStringLiteral("ActionRefreshToDo"), QStringLiteral("Refresh"), [&dm, toDos] { dm.OpenQuery(toDos); });
    add(QStringLiteral("ActionCopyToDo"), QStringLiteral("Copy"), [&dm, toDos] { dm.CopyDBRecord(toDos); });
    add(QStringLiteral("ActionPasteToDo"), QStringLiteral("Paste"), [&dm, toDos] {
        // Paste runs only when the data module says the query can take a pasted record.
        if (dm.CanPasteDBRecord(toDos))
            dm.PasteDBRecord(toDos, QStringLiteral("ToDoListID"));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
}

} // namespace velmora
