#include "velmora/lists/frm_regions.h"

#include "components/color_box.h"
#include "components/data_grid.h"
#include "velmora/lists/reference_entry_page.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

namespace velmora {

namespace {
constexpr int kGridHelp = 20500;
constexpr int kNameHelp = 20501;
constexpr int kColorHelp = 20502;
constexpr int kDescriptionHelp = 20503;
} // namespace

TFrmRegions::TFrmRegions(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : ReferenceListWindow(dm, ReferenceList::Regions, parent, presence)
{
    buildToolBar();
    addHowDoI({{tr("Add region"), QStringLiteral("Velmora Agent\\Regions.htm")},
               {tr("Apply region to location"), QStringLiteral("Velmora Agent\\Locations.htm")}});

    // The two tax columns start hidden and are right aligned, as numbers.
    GridColumn laborTax{QStringLiteral("LaborTax"), tr("Tax On Labor"), 100};
    laborTax.visible = false;
    laborTax.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn expenseTax{QStringLiteral("ExpenseTax"), tr("Tax On Expense"), 100};
    expenseTax.visible = false;
    expenseTax.alignment = Qt::AlignRight | Qt::AlignVCenter;
    buildGrid({colorColumn(),
               {QStringLiteral("Name"), tr("Name"), 220},
               {QStringLiteral("Description"), tr("Description"), 300},
               laborTax,
               expenseTax});
    grid()->setProperty("helpContext", kGridHelp);
    // Column 2 is Description (0 is color, 1 is Name); it is sorted descending, and only when the
    // saved layout has no sort field.
    if (grid()->columnLayout().sortField.isEmpty())
        grid()->sortByColumn(2, Qt::DescendingOrder);

    auto* page = new ReferenceEntryPage(query());
    page->setObjectName(QStringLiteral("Region"));
    m_name = page->add(tr("*Name:"), QStringLiteral("Name"), new QLineEdit, kNameHelp);
    m_description = page->add(tr("Description:"), QStringLiteral("Description"), new QLineEdit, kDescriptionHelp);
    m_color = page->add(tr("Color:"), QStringLiteral("Color"), new ColorBox, kColorHelp);
    entryPages()->addTab(page, tr("Region"));
    updateActions();
}

void TFrmRegions::onNew()
{
    // The new row's name is typed on the first page.
    entryPages()->setCurrentIndex(0);
    // Runs after the page switch, so the row is added with the name editor on view, ready for
    // focus.
    ReferenceListWindow::onNew();
    m_name->setFocus();
    m_name->selectAll();
}

} // namespace velmora
