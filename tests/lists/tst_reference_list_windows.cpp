// The Locations, Regions and Resources windows over a real database: the
// entry page below the grid writes the current row, the command messages do
// what the main window asks, the resource editor's modes, and the grid
// printed to a PDF in its order.

#include "components/color_box.h"
#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/lookup_combo_box.h"
#include "datastore/dataset.h"
#include "platform/dialogs.h"
#include "tests/lists/reference_database.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/screenshots.h"
#include "velmora/lists/frm_places.h"
#include "velmora/lists/frm_regions.h"
#include "velmora/lists/frm_resource_entry.h"
#include "velmora/lists/frm_resources.h"
#include "velmora/lists/reference_list_windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velmora;
using platform::DialogButton;

namespace {

// The grid's texts of one column, top to bottom.
QStringList columnTexts(const DataGrid& grid, int column)
{
    // Reads each row's display text from the grid's model, so the order returned is the order the
    // grid shows.
    QStringList texts;
    const QAbstractItemModel* model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

} // namespace

// Every test starts from a new database that addPlaces seeds with regions, places and users.
class TestReferenceListWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsOpenInTheirOrder_data();
    void listsOpenInTheirOrder();
    void addedLocationIsTypedOnTheEntryPage();
    void entryPageWritesRegionAndColour();
    void locationOfADeletedRegionShowsNoRegion();
    void deleteAsksOnceAndTakesTheSelectedRows();
    void commandMessagesReachTheHandlers();
    void selectedRowsGoToTheClipboard();
    void resourceEditorAddsAndCancels_data();
    void resourceEditorAddsAndCancels();
    void resourceEditorMovesAndDisablesAtTheEnds();
    void resourcePictureIsStoredByteForByte();
    void gridPrintsInItsOrder_data();
    void gridPrintsInItsOrder();
    void noPrinterOnlyWarns();

private:
    // Adds two regions, three places and two users. It then opens the regions, places and users
    // queries so that windows built afterwards show those rows.
    void addPlaces();
    std::unique_ptr<test::ReferenceDatabase> m_db;
    // The keys of the two seeded regions, used to check which region a place points to.
    qint64 m_north = 0;
    qint64 m_south = 0;
};

void TestReferenceListWindows::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>();
    addPlaces();
}

void TestReferenceListWindows::cleanup()
{
    m_db.reset();
}

void TestReferenceListWindows::addPlaces()
{
    m_north = m_db->insert(QStringLiteral("INSERT INTO Regions (Name, Description, Color) VALUES ('North', 'Above the river', 255)"));
    m_south = m_db->insert(QStringLiteral("INSERT INTO Regions (Name, Description, Color) VALUES ('South', 'Harbour', 65280)"));
    m_db->insert(QStringLiteral("INSERT INTO Places (Name, Description, RegionID) VALUES ('Warehouse', 'Dock 4', ?1)"),
                 {m_south});
    m_db->insert(QStringLiteral("INSERT INTO Places (Name, Description, RegionID) VALUES ('Town Hall', '', ?1)"),
                 {m_north});
    // Airport is given no description, while Town Hall has an empty one.
    m_db->insert(QStringLiteral("INSERT INTO Places (Name, RegionID) VALUES ('Airport', ?1)"), {m_south});
    m_db->insert(QStringLiteral("INSERT INTO Users (FullName, UserNumber) VALUES ('Zoe Park', 'Z-1')"));
    m_db->insert(QStringLiteral("INSERT INTO Users (FullName, UserNumber) VALUES ('Adam Reed', 'A-7')"));
    for (DataSet* query : {m_db->dm().qryRegions(), m_db->dm().qryPlaces(), m_db->dm().qryUsers()})
        m_db->dm().OpenQuery(query);
}

// In both rows, column 1 is the name column.
void TestReferenceListWindows::listsOpenInTheirOrder_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("shown");
    // Locations by name; regions by description, descending; resources by
    // name (the reserved resource included: it is a row of its own).
    QTest::newRow("locations") << int(ReferenceList::Locations) << 1
                               << QStringList{QStringLiteral("Airport"), QStringLiteral("Town Hall"),
                                              QStringLiteral("Warehouse")};
    // Regions sort by description, descending. 'Harbour' comes after 'Above the river', so South
    // is listed before North.
    QTest::newRow("regions") << int(ReferenceList::Regions) << 1
                             << QStringList{QStringLiteral("South"), QStringLiteral("North")};
}

void TestReferenceListWindows::listsOpenInTheirOrder()
{
    QFETCH(int, list);
    QFETCH(int, column);
    QFETCH(QStringList, shown);
    // The window is owned here through unique_ptr. The test checks that its caption is the list's
    // caption and that it is listening once made.
    std::unique_ptr<ReferenceListWindow> window(MakeReferenceListWindow(ReferenceList(list), m_db->dm()));
    QCOMPARE(columnTexts(*window->grid(), column), shown);
    QCOMPARE(window->caption(), referenceListInfo(ReferenceList(list)).caption);
    QVERIFY(window->isListening());
}

void TestReferenceListWindows::addedLocationIsTypedOnTheEntryPage()
{
    TFrmPlaces places(m_db->dm());
    places.show();
    const qint64 before = m_db->count(QStringLiteral("Places"));
    places.runCommand(ListCommand::New);
    // Posted at once, so the row exists before its name is typed.
    QCOMPARE(m_db->count(QStringLiteral("Places")), before + 1);
    // The check also passes when the window is not the active one, since then focus may not reach
    // the edit.
    QVERIFY(places.nameEdit()->hasFocus() || QApplication::focusWidget() == places.nameEdit()
            || !places.isActiveWindow());
    // keyClicks types into the edit as a user would, so the page sees the change.
    QTest::keyClicks(places.nameEdit(), QStringLiteral("Quay"));
    places.descriptionEdit()->setPlainText(QStringLiteral("Pier 2"));
    // Save writes the page's name and description to the row that New already posted.
    places.runCommand(ListCommand::Save);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Description FROM Places WHERE Name = 'Quay'")).toString(),
             QStringLiteral("Pier 2"));
    // The grid moves it to its place by name as soon as it is saved.
    QCOMPARE(columnTexts(*places.grid(), 1),
             (QStringList{QStringLiteral("Airport"), QStringLiteral("Quay"), QStringLiteral("Town Hall"),
                          QStringLiteral("Warehouse")}));
}

void TestReferenceListWindows::entryPageWritesRegionAndColour()
{
    TFrmPlaces places(m_db->dm());
    DataSet* query = m_db->dm().qryPlaces();
    // Locating on the query moves the page to Airport, whose region is South. A count of 2 means
    // only North and South are offered, with no '[None]' entry.
    QVERIFY(query->locate(QStringLiteral("Name"), QStringLiteral("Airport")));
    LookupComboBox* region = places.regionBox();
    QCOMPARE(region->currentText(), QStringLiteral("South"));
    QCOMPARE(region->count(), 2);
    const int north = region->findText(QStringLiteral("North"));
    QVERIFY(north >= 0);
    // In Qt, setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
    // act as the user's choice. The colour box is handled the same way with colorChosen.
    region->setCurrentIndex(north);
    emit region->activated(north);
    places.colorBox()->setColorRef(0x00FFFF);
    emit places.colorBox()->colorChosen(0x00FFFF);
    places.runCommand(ListCommand::Save);
    QCOMPARE(m_db->value(QStringLiteral("SELECT RegionID FROM Places WHERE Name = 'Airport'")).toLongLong(), m_north);
    // The colour is stored exactly as chosen.
    QCOMPARE(m_db->value(QStringLiteral("SELECT Color FROM Places WHERE Name = 'Airport'")).toLongLong(), 0x00FFFF);

    // Moving to another row shows that row's values.
    QVERIFY(query->locate(QStringLiteral("Name"), QStringLiteral("Warehouse")));
    QCOMPARE(places.nameEdit()->text(), QStringLiteral("Warehouse"));
    QCOMPARE(places.descriptionEdit()->toPlainText(), QStringLiteral("Dock 4"));
    // After the move, the region box shows Warehouse's region.
    QCOMPARE(region->currentText(), QStringLiteral("South"));
}

void TestReferenceListWindows::locationOfADeletedRegionShowsNoRegion()
{
    TFrmRegions regions(m_db->dm());
    TFrmPlaces places(m_db->dm());
    DataSet* regionQuery = m_db->dm().qryRegions();
    QVERIFY(regionQuery->locate(QStringLiteral("Name"), QStringLiteral("South")));
    m_db->dialogs().queueAnswers({DialogButton::Yes});
    // Delete takes the grid's current row once the queued Yes answers the question.
    regions.grid()->setCurrentIndex(regions.grid()->model()->index(0, 1)); // South: sorted first
    regions.runCommand(ListCommand::Delete);
    QCOMPARE(m_db->names(QStringLiteral("Regions")), QStringList{QStringLiteral("North")});
    // The location keeps its key; the page shows no region for it.
    QVERIFY(m_db->dm().qryPlaces()->locate(QStringLiteral("Name"), QStringLiteral("Warehouse")));
    QCOMPARE(m_db->value(QStringLiteral("SELECT RegionID FROM Places WHERE Name = 'Warehouse'")).toLongLong(),
             m_south);
    // Warehouse still holds South's key, which now names no region, so the box selects nothing.
    // North is its only entry.
    QCOMPARE(places.regionBox()->currentIndex(), -1);
    QCOMPARE(places.regionBox()->count(), 1);
}

void TestReferenceListWindows::deleteAsksOnceAndTakesTheSelectedRows()
{
    TFrmPlaces places(m_db->dm());
    DataGrid* grid = places.grid();
    // Rows 0 and 2 of the name-sorted grid are Airport and Warehouse.
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first Delete is answered No and removes nothing. The second, answered Yes, takes both
    // selected rows.
    m_db->dialogs().queueAnswers({DialogButton::No});
    places.runCommand(ListCommand::Delete);
    QCOMPARE(m_db->names(QStringLiteral("Places")).size(), 3);
    m_db->dialogs().queueAnswers({DialogButton::Yes});
    places.runCommand(ListCommand::Delete);
    // Two Deletes showed two boxes: one question per command, not one per row.
    QCOMPARE(m_db->dialogs().shown().size(), 2);
    QCOMPARE(m_db->dialogs().shown().last().text,
             QStringLiteral("Do you want to delete all selected place(location) entry(ies)?"));
    QCOMPARE(m_db->names(QStringLiteral("Places")), QStringList{QStringLiteral("Town Hall")});
    // The grid drops the deleted rows as well.
    QCOMPARE(columnTexts(*grid, 1), QStringList{QStringLiteral("Town Hall")});
}

void TestReferenceListWindows::commandMessagesReachTheHandlers()
{
    TFrmRegions regions(m_db->dm());
    // A row added behind the window's back shows after 2130.
    m_db->insert(QStringLiteral("INSERT INTO Regions (Name, Description) VALUES ('West', 'Zz')"));
    // Before the refresh, the grid still shows the two rows it opened with.
    QCOMPARE(regions.grid()->model()->rowCount(), 2);
    // After 2130, West leads the grid, because its description 'Zz' sorts highest in descending
    // order.
    regions.runMessage(2130, 0, 0);
    QCOMPARE(columnTexts(*regions.grid(), 1),
             (QStringList{QStringLiteral("West"), QStringLiteral("South"), QStringLiteral("North")}));
    // 2132 adds, 2131 saves what the page holds.
    regions.runMessage(2132, 0, 0);
    QTest::keyClicks(regions.nameEdit(), QStringLiteral("East"));
    regions.runMessage(2131, 0, 0);
    QVERIFY(m_db->names(QStringLiteral("Regions")).contains(QStringLiteral("East")));
    // The entry pages are left on the first page, index 0.
    QCOMPARE(regions.entryPages()->currentIndex(), 0);
}

void TestReferenceListWindows::selectedRowsGoToTheClipboard()
{
    TFrmPlaces places(m_db->dm());
    DataGrid* grid = places.grid();
    // Row 1 of the name-sorted grid is Town Hall.
    grid->selectionModel()->select(grid->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    places.action(QStringLiteral("CopyToClipboard"))->trigger();
    QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("Town Hall")),
             qPrintable(QApplication::clipboard()->text()));
}

void TestReferenceListWindows::resourceEditorAddsAndCancels_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save and close") << true;
    QTest::newRow("cancel") << false;
}

void TestReferenceListWindows::resourceEditorAddsAndCancels()
{
    QFETCH(bool, save);
    TFrmResources resources(m_db->dm());
    const qint64 before = m_db->count(QStringLiteral("Users"));
    QString caption;
    // The runner stands in for showing the editor. It gets the open editor, checks the caption,
    // mode 2 and the first page, types a name, and then saves or cancels.
    resources.setEditorRunner([&](TFrmResourceEntry& editor) {
        caption = editor.windowTitle();
        QCOMPARE(editor.mode(), 2);
        QCOMPARE(editor.pages()->currentIndex(), 0);
        QTest::keyClicks(editor.nameEdit(), QStringLiteral("Meeting Room"));
        if (save)
            editor.ActionSaveAndCloseExecute();
        else
            editor.ActionCancelExecute();
    });
    resources.runCommand(ListCommand::New);
    QCOMPARE(caption, QStringLiteral("New Resource Entry"));
    // Only saving adds a row; cancelling the new entry leaves the table as it was.
    QCOMPARE(m_db->count(QStringLiteral("Users")), before + (save ? 1 : 0));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Users WHERE FullName = 'Meeting Room'")).toInt(),
             save ? 1 : 0);
    // The grid's row count equals the table's count, so the reserved user is a grid row too.
    QCOMPARE(resources.grid()->model()->rowCount(), int(before + (save ? 1 : 0)));
}

void TestReferenceListWindows::resourceEditorMovesAndDisablesAtTheEnds()
{
    TFrmResources resources(m_db->dm());
    DataSet* users = m_db->dm().qryUsers();
    // The last row is made current, so Edit opens on it. At least three users means the reserved
    // one plus the two seeded.
    users->last();
    const int count = users->recordCount();
    QVERIFY(count >= 3);
    resources.setEditorRunner([&](TFrmResourceEntry& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Resource Entry"));
        test::SaveScreenshot(editor, QStringLiteral("resource_editor"));
        // On the last row, Next is off.
        QVERIFY(!editor.nextButton()->isEnabled());
        // ' Jr' is typed after the name already in the edit.
        QTest::keyClicks(editor.nameEdit(), QStringLiteral(" Jr"));
        // Taking count - 1 steps back from the last row reaches row 1, where Prev goes off and
        // Next comes back on.
        for (int step = 1; step < count; ++step)
            editor.ActionPrevExecute();
        QCOMPARE(users->recNo(), 1);
        QVERIFY(!editor.prevButton()->isEnabled());
        QVERIFY(editor.nextButton()->isEnabled());
        editor.ActionCancelExecute();
    });
    // The name is read before Edit, so the expected stored name is this name followed by ' Jr'.
    const QString lastName = users->fieldByName(QStringLiteral("FullName")).asString();
    resources.runCommand(ListCommand::Edit);
    // Prev posted the change typed on the last row.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Users WHERE FullName = ?1"), {lastName + QStringLiteral(" Jr")})
                 .toInt(),
             1);
}

void TestReferenceListWindows::resourcePictureIsStoredByteForByte()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("face.bmp"));
    // A small BMP is written and its file bytes are read back. The stored picture must equal those
    // bytes, so it is kept as the file was, not re-encoded.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    TFrmResources resources(m_db->dm());
    DataSet* users = m_db->dm().qryUsers();
    QVERIFY(users->locate(QStringLiteral("FullName"), QStringLiteral("Zoe Park")));
    resources.setEditorRunner([&](TFrmResourceEntry& editor) {
        // The chooser returns the file's path directly, so no file dialog opens.
        editor.setPictureChooser([&](QWidget*) { return path; });
        editor.ActionGetPictureExecute();
        QVERIFY(editor.picture()->pixmap().width() > 0);
        editor.ActionSaveAndCloseExecute();
    });
    resources.runCommand(ListCommand::Edit);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Picture FROM Users WHERE FullName = 'Zoe Park'")).toByteArray(), bytes);

    // A second Edit removes the picture, after which the stored value is empty.
    resources.setEditorRunner([&](TFrmResourceEntry& editor) {
        editor.ActionRemovePictureExecute();
        editor.ActionSaveAndCloseExecute();
    });
    resources.runCommand(ListCommand::Edit);
    QVERIFY(m_db->value(QStringLiteral("SELECT Picture FROM Users WHERE FullName = 'Zoe Park'")).toByteArray().isEmpty());
}

void TestReferenceListWindows::gridPrintsInItsOrder_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QStringList>("inOrder");
    // Locations are printed and resources previewed. In both cases the names must appear in the
    // grid's order by name.
    QTest::newRow("locations, print") << int(ReferenceList::Locations) << false
                                      << QStringList{QStringLiteral("Airport"), QStringLiteral("Town Hall"),
                                                     QStringLiteral("Warehouse")};
    QTest::newRow("resources, preview") << int(ReferenceList::Resources) << true
                                        << QStringList{QStringLiteral("Adam Reed"), QStringLiteral("Zoe Park")};
}

void TestReferenceListWindows::gridPrintsInItsOrder()
{
    QFETCH(int, list);
    QFETCH(bool, preview);
    QFETCH(QStringList, inOrder);
    QTemporaryDir folder;
    // The output goes to list.pdf, whose text is read back, and the print and preview dialogs are
    // counted.
    test::PdfPrinting printing(folder.filePath(QStringLiteral("list.pdf")));
    std::unique_ptr<ReferenceListWindow> window(MakeReferenceListWindow(ReferenceList(list), m_db->dm()));
    // 2182 previews and 2181 prints, as the data row chooses.
    window->runMessage(preview ? 2182 : 2181, 0, 0);
    const QString text = printing.text();
    // The printed text must carry a heading ending in the window's caption.
    QVERIFY2(text.contains(QStringLiteral("Velmora - ") + window->caption()), qPrintable(text));
    // at starts at -1, so the first search begins at 0. Each name must then be found after the one
    // before it, which checks the order without fixing positions.
    qsizetype at = -1;
    for (const QString& name : inOrder) {
        const qsizetype next = text.indexOf(name, at + 1);
        QVERIFY2(next > at, qPrintable(name + QStringLiteral(" out of order in:\n") + text));
        at = next;
    }
    // Exactly one dialog is counted: either the print dialog or the preview.
    QCOMPARE(printing.dialogs().asked + printing.dialogs().previewed, 1);
}

void TestReferenceListWindows::noPrinterOnlyWarns()
{
    QTemporaryDir folder;
    test::PdfPrinting printing(folder.filePath(QStringLiteral("list.pdf")));
    // With no printers, Print only shows the warning. No print dialog is asked for and no PDF file
    // is written.
    printing.printers() = test::FixedPrinters({});
    TFrmPlaces places(m_db->dm());
    places.runCommand(ListCommand::Print);
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QVERIFY(m_db->dialogs().shown().first().text.startsWith(QStringLiteral("Before you can perform printer-related")));
    QCOMPARE(printing.dialogs().asked, 0);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("list.pdf"))));
}

QTEST_MAIN(TestReferenceListWindows)
#include "tst_reference_list_windows.moc"
