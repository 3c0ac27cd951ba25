/*
 * The resources list window shows a grid over the resources query with colour, icon, name and
 * identity columns, plus a hidden ID column. It opens a single editor dialog, made on first use
 * and kept afterwards, either over the current row or over a row it inserts first. The Add action
 * is enabled only while the query has records, and onNew respects that state. The actions are
 * refreshed after every run of the editor.
 */
#include "velmora/lists/frm_resources.h"

#include "components/data_grid.h"
#include "components/grid_column_editor.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/record_lookup.h"
#include "foundation/message_boxes.h"
#include "velmora/lists/frm_resource_entry.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"

#include <QAction>

namespace velmora {

namespace {
constexpr int kGridHelp = 20650;
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;
} // namespace

TFrmResources::TFrmResources(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : ReferenceListWindow(dm, ReferenceList::Resources, parent, presence),
      m_runEditor([](TFrmResourceEntry& editor) { editor.exec(); })
{
    buildToolBar();
    addHowDoI({{tr("Add resource"), QStringLiteral("Velmora Agent\\Resources.htm")}});

    GridColumn icon{QStringLiteral("Icon"), tr("Icon"), 48};
    icon.alignment = Qt::AlignCenter;
    // The icon column edits through an image combo whose icons come from ResourceIcon at 16
    // pixels, one for each entry of ResourceIconValues.
    icon.editor = GridColumnEditor::imageCombo(ResourceIconValues(), [](int index) { return QIcon(ResourceIcon(index, 16)); });
    GridColumn id{QStringLiteral("UserID"), tr("Resource ID"), 90};
    id.visible = false;
    buildGrid({colorColumn(),
               icon,
               {QStringLiteral("FullName"), tr("Resource"), 260},
               {QStringLiteral("UserNumber"), tr("Identity"), 160},
               id});
    grid()->setProperty("helpContext", kGridHelp);
    // The name column is sorted only when the saved layout names no sort field, so a sort the user
    // chose is kept. Index 2 is FullName, counting colorColumn as 0 and the icon column as 1.
    if (grid()->columnLayout().sortField.isEmpty())
        grid()->sortByColumn(2, Qt::AscendingOrder);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { onOpen(); });
    updateActions();
}

TFrmResources::~TFrmResources() = default;

void TFrmResources::updateActions()
{
    ReferenceListWindow::updateActions();
    // The editor is only for a table that holds rows already.
    if (QAction* add = action(QStringLiteral("Add")))
        add->setEnabled(HasRecords(query()));
}

void TFrmResources::onNew()
{
    QAction* add = action(QStringLiteral("Add"));
    // While Add is disabled, which means the query has no records, a request for a new resource
    // does nothing.
    if (add && !add->isEnabled())
        return;
    showEditor(kNewMode);
}

void TFrmResources::onOpen()
{
    if (HasRecords(query()))
        showEditor(kEditMode);
}

void TFrmResources::afterClone()
{
    showEditor(kEditMode);
}

void TFrmResources::showEditor(int mode)
{
    RunReportingErrors(this, [&] {
        if (!m_editor)
            m_editor = new TFrmResourceEntry(query(), this);
        // In new mode the query is brought to browse mode and the row is inserted before Prepare
        // runs, so the editor opens over the fresh row. Any exception from here on is handled by
        // RunReportingErrors.
        if (mode == kNewMode) {
            query()->checkBrowseMode();
            query()->insert();
        }
        m_editor->Prepare(mode);
        m_runEditor(*m_editor);
    });
    // This runs whether the editor finished or threw, because the number of rows decides whether
    // Add is enabled.
    updateActions();
}

} // namespace velmora
