#include "velmora/lists/frm_places.h"

#include "components/color_box.h"
#include "components/data_grid.h"
#include "components/lookup_combo_box.h"
#include "velmora/lists/reference_entry_page.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace velmora {

namespace {
constexpr int kGridHelp = 20600;
constexpr int kNameHelp = 20601;
constexpr int kRegionHelp = 20602;
constexpr int kDescriptionHelp = 20603;
constexpr int kColorHelp = 20604;
} // namespace

TFrmPlaces::TFrmPlaces(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : ReferenceListWindow(dm, ReferenceList::Locations, parent, presence)
{
    buildToolBar();
    addHowDoI({{tr("Add location"), QStringLiteral("Velmora Agent\\Locations.htm")},
               {tr("Apply Location to task"), QStringLiteral("Velmora Agent\\CreateATask.htm")},
               {tr("Apply location to appointment"), QStringLiteral("Velmora Agent\\ScheduleAAppointment.htm")}});

    buildGrid({colorColumn(),
               {QStringLiteral("Name"), tr("Name"), 220},
               {QStringLiteral("Description"), tr("Description"), 300}});
    grid()->setProperty("helpContext", kGridHelp);
    // Column 1 is Name, after the color column; it is sorted only when the saved layout names no
    // sort field.
    if (grid()->columnLayout().sortField.isEmpty())
        grid()->sortByColumn(1, Qt::AscendingOrder);

    auto* page = new ReferenceEntryPage(query());
    page->setObjectName(QStringLiteral("Location"));
    m_name = page->add(tr("*Name:"), QStringLiteral("Name"), new QLineEdit, kNameHelp);
    m_description = page->add(tr("Description:"), QStringLiteral("Description"), new QPlainTextEdit, kDescriptionHelp);
    m_description->setTabChangesFocus(true);
    // Four lines or so: the grid above is what the page is for.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 4 + 12);
    m_region = new LookupComboBox;
    m_region->setMinimumWidth(240);
    // The combo shows a region's Name and writes its RegionID into the location's field.
    m_region->setLookup(dm.qryRegions(), QStringLiteral("RegionID"), QStringLiteral("Name"));
    page->add(tr("Region:"), QStringLiteral("RegionID"), m_region, kRegionHelp);
    m_color = page->add(tr("Color:"), QStringLiteral("Color"), new ColorBox, kColorHelp);
    entryPages()->addTab(page, tr("Location"));
    updateActions();
}

void TFrmPlaces::onNew()
{
    // The base class comes first so the new row exists before the name is focused; selectAll lets
    // typing replace what the field shows.
    ReferenceListWindow::onNew();
    m_name->setFocus();
    m_name->selectAll();
}

} // namespace velmora
