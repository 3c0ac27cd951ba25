// The grid's in-place editors over the shared value lists: a choice made in
// a cell's editor lands in the database file at once, and the cell then
// shows the description (and image) of what it stores.

#include "components/grid_editor_delegate.h"
#include "foundation/color_ref.h"
#include "tests/components/items_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// DueColumn and PriceColumn take the two numbers after DoneColumn, and the editor test uses them
// to index the Due and Price columns it appends after itemColumns(), so they must stay in the same
// order as those appends.
enum ExtraColumn { DueColumn = DoneColumn + 1, PriceColumn };

// Supplies the image-combo editors with an image for an index: a 16 by 16 pixmap, filled red for
// index 1 and blue for every other index.
QIcon statusImage(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(index == 1 ? Qt::red : Qt::blue);
    return QIcon(pixmap);
}

} // namespace

class TestGridEditors : public QObject {
    Q_OBJECT
private slots:
    void editLandsInTheFile_data();
    void editLandsInTheFile();
    void cellShowsTheDescription();
};

// Each row sets up one editor kind. The kind picks the editor put on the column. Input is the
// combo item to pick or the value to type. Stored is compared with the Items row whose key is 3
// after the edit. Shown is what the delegate renders for the new value.
void TestGridEditors::editLandsInTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("input");  // an item's text (or tool tip), or the editor's value
    QTest::addColumn<QVariant>("stored"); // in the file afterwards
    QTest::addColumn<QVariant>("shown");  // the cell's display text afterwards
    // In the image combo "High" carries value 2, so 2 is written to the file while the cell shows
    // the item's text.
    QTest::addRow("image combo") << "image" << int(AmountColumn) << QVariant("High") << QVariant(2)
                                 << QVariant("High");
    // The lookup rows are Zeta (key 1) and Alpha (key 2). Picking Alpha stores its key 2, not its
    // position in the combo, where sorting puts it first.
    QTest::addRow("lookup, sorted") << "lookup" << int(AmountColumn) << QVariant("Alpha") << QVariant(2)
                                    << QVariant("Alpha");
    // 16711680 is 0xFF0000. With red in the low byte, as checked at the end of
    // cellShowsTheDescription, that is full blue. The plain colour editor shows no text for it,
    // and 255 (0xFF) is red for the named one.
    QTest::addRow("colour") << "colour" << int(AmountColumn) << QVariant("Blue") << QVariant(16711680) << QVariant();
    QTest::addRow("named colour") << "named colour" << int(AmountColumn) << QVariant("Red") << QVariant(255)
                                  << QVariant("Red");
    QTest::addRow("label colour") << "label" << int(AmountColumn) << QVariant("Business") << QVariant(8454016)
                                  << QVariant("Business");
    // The file holds the day number that DateTime gives for the date. The cell uses the US short
    // format that the test makes the default locale, hence "3/5/26".
    QTest::addRow("date") << "date" << int(DueColumn) << QVariant(QDate(2026, 3, 5))
                          << QVariant(DateTime::fromParts(2026, 3, 5).toDays()) << QVariant("3/5/26");
    QTest::addRow("URL") << "url" << int(NameColumn) << QVariant("https://example.org") << QVariant("https://example.org")
                         << QVariant("https://example.org");
    // The calculator's value is compared as a double, and its text loses the trailing zeros.
    QTest::addRow("calculator") << "calculator" << int(PriceColumn) << QVariant(12.5) << QVariant(12.5)
                                << QVariant("12.5");
}

void TestGridEditors::editLandsInTheFile()
{
    QFETCH(QString, kind);
    QFETCH(int, column);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shown);
    // A fixed default locale makes the date row's shown text the same on every machine; it is set
    // back to the system locale at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // The lookup's rows: "Zeta" has key 1, "Alpha" key 2.
    ScratchDatabase reference;
    // The rows are added in this order so their keys (1, 2) run opposite to their alphabetical
    // order, which lets a sorted combo be told apart from one in key order.
    reference.addLine(0, QStringLiteral("Zeta"));
    reference.addLine(0, QStringLiteral("Alpha"));
    DataSet lines(&reference.connection());
    lines.setSql(QStringLiteral("SELECT * FROM Lines"));
    lines.open();

    QList<GridColumn> columns = itemColumns();
    columns.append({QStringLiteral("Due"), QString(), 90});
    columns.append({QStringLiteral("Price"), QString(), 70});
    std::shared_ptr<const GridColumnEditor> editor;
    if (kind == QLatin1String("image"))
        editor = GridColumnEditor::imageCombo(
            {{QStringLiteral("Low"), 0, 0}, {QStringLiteral("Normal"), 1}, {QStringLiteral("High"), 2, 1}}, statusImage);
    else if (kind == QLatin1String("lookup"))
        editor = GridColumnEditor::lookup(&lines, {QStringLiteral("dsLines"), QStringLiteral("LineID"),
                                                   QStringLiteral("Text"), QString(), true});
    else if (kind == QLatin1String("colour") || kind == QLatin1String("named colour"))
        editor = GridColumnEditor::color(kind == QLatin1String("named colour"));
    else if (kind == QLatin1String("label"))
        editor = GridColumnEditor::labelColor(
            {{QStringLiteral("None"), 16777215, 0}, {QStringLiteral("Business"), 8454016, 1}});
    else if (kind == QLatin1String("date"))
        editor = GridColumnEditor::plain(GridEditorKind::Date);
    else if (kind == QLatin1String("url"))
        editor = GridColumnEditor::plain(GridEditorKind::Url);
    else
        editor = GridColumnEditor::plain(GridEditorKind::Calculator);
    // For DueColumn and PriceColumn this index relies on the two columns appended above.
    columns[column].editor = editor;

    GridFixture grid(false, columns);
    grid.view.resize(900, 300);
    grid.view.show();
    // Editing needs a shown, exposed view, because the editor is found below through the focus
    // widget.
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    // This is the row that the SELECT below reads back from the file.
    const QModelIndex cell = grid.model.index(2, column); // "d", key 3
    grid.view.setCurrentIndex(cell);
    grid.view.edit(cell);
    // With compound editors, focus lands on an inner widget, so the loop climbs parents until it
    // reaches the direct child of the viewport, which is the editor the delegate created.
    QWidget* widget = QApplication::focusWidget();
    while (widget && widget->parentWidget() != grid.view.viewport())
        widget = widget->parentWidget(); // the editor, not the line inside it
    QVERIFY(widget);

    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (kind == QLatin1String("lookup")) {
            // Only the two reference rows are offered, ordered by the Text field, so Alpha comes
            // first although its key is 2.
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(0), QStringLiteral("Alpha")); // sorted by the list field
        }
        // Items are found by their text first, and failing that by a tool tip equal to the input;
        // item stays -1 if neither matches, which the QVERIFY turns into a failure.
        int item = combo->findText(input.toString());
        for (int i = 0; i < combo->count() && item < 0; ++i)
            if (combo->itemData(i, Qt::ToolTipRole).toString() == input.toString())
                item = i;
        QVERIFY(item >= 0);
        combo->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, and activated is what the delegate answers, so
        // it is emitted by hand to commit the choice.
        emit combo->activated(item); // what a click on the item does: posted at once
    } else {
        if (auto* date = qobject_cast<QDateEdit*>(widget))
            date->setDate(input.toDate());
        else if (auto* number = qobject_cast<QDoubleSpinBox*>(widget))
            number->setValue(input.toDouble());
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(input.toString());
        else
            QFAIL(widget->metaObject()->className());
        // Return commits the date, spin box and line editors.
        QTest::keyClick(widget, Qt::Key_Return); // commits once the events are seen to
    }
    // The QPointer turns null once the editor is deleted; QTRY_VERIFY keeps running the event loop
    // until then, so the commit has happened before the file is read.
    const QPointer<QWidget> closing(widget);
    QTRY_VERIFY(!closing); // the view lets an editor go once it has posted

    // Browse state means the edit was posted rather than left pending in the dataset.
    QCOMPARE(grid.items.state(), DataSetState::Browse);
    // The value is read through the database connection rather than the model, so the check proves
    // it reached the file; the field name comes from the model's column.
    const QVariant inFile = grid.db.connection().scalar(
        QStringLiteral("SELECT %1 FROM Items WHERE ItemID = 3").arg(grid.model.columns()[column].fieldName));
    // Doubles are compared as numbers, so 12.5 does not depend on how the database formats it;
    // everything else is compared as text, so an integer 2 matches whatever type the query
    // returns.
    if (stored.typeId() == QMetaType::Double)
        QCOMPARE(inFile.toDouble(), stored.toDouble());
    else
        QCOMPARE(inFile.toString(), stored.toString());
    const QModelIndex after = grid.model.indexOfPosition(2, column);
    const auto* delegate = qobject_cast<GridEditorDelegate*>(grid.view.itemDelegate());
    QVERIFY(delegate);
    // Passing the stored value through the delegate's displayText gives the cell's text; for the
    // plain colour editor that is the empty string.
    QCOMPARE(delegate->displayText(after.data(), QLocale()), shown.toString());
    QLocale::setDefault(QLocale::system());
}

void TestGridEditors::cellShowsTheDescription()
{
    // Harbour gets key 1 and Airport key 2, matching the stored Amounts 1 and 2 of items a and b.
    ScratchDatabase reference;
    reference.addLine(0, QStringLiteral("Harbour"));
    reference.addLine(0, QStringLiteral("Airport"));
    DataSet lines(&reference.connection());
    lines.setSql(QStringLiteral("SELECT * FROM Lines"));
    lines.open();

    QList<GridColumn> columns = itemColumns();
    columns[AmountColumn].editor = GridColumnEditor::lookup(
        &lines, {QStringLiteral("dsLines"), QStringLiteral("LineID"), QStringLiteral("Text"), QString(), true});
    // The stored values here are the texts F and P; Full Time names image 1, and Part Time names
    // none.
    columns[CodeColumn].editor = GridColumnEditor::imageCombo(
        {{QStringLiteral("Full Time"), QStringLiteral("F"), 1}, {QStringLiteral("Part Time"), QStringLiteral("P")}},
        statusImage);
    GridFixture grid(false, columns);
    grid.db.connection().execute(QStringLiteral("UPDATE Items SET Code = 'F' WHERE Name = 'a'"));
    grid.db.connection().execute(QStringLiteral("UPDATE Items SET Code = 'P' WHERE Name = 'b'"));
    // The UPDATEs went to the file around the dataset, so reopening it rereads the new codes.
    grid.items.close();
    grid.items.open();
    grid.view.sortByColumn(NameColumn, Qt::AscendingOrder); // a 1, b 2, c 3, d 4

    // Keys the lookup has show its names; one it lacks shows nothing.
    QCOMPARE(grid.cell(0, AmountColumn), QStringLiteral("Harbour"));
    QCOMPARE(grid.cell(1, AmountColumn), QStringLiteral("Airport"));
    // Item c's amount 3 has no row in Lines, so the cell is blank rather than showing the number.
    QCOMPARE(grid.cell(2, AmountColumn), QString());
    // The edit role still returns the stored key 1, not the description.
    QCOMPARE(grid.model.index(0, AmountColumn).data(Qt::EditRole).toInt(), 1);
    // A value list item with an image shows it; one without, none.
    QCOMPARE(grid.cell(0, CodeColumn), QStringLiteral("Full Time"));
    QVERIFY(!grid.model.index(0, CodeColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(grid.cell(1, CodeColumn), QStringLiteral("Part Time"));
    QVERIFY(grid.model.index(1, CodeColumn).data(Qt::DecorationRole).value<QIcon>().isNull());

    // A renamed reference row shows its new name.
    lines.first();
    // Renaming through the Lines dataset and posting is enough for the grid to show the new text,
    // without reopening the items.
    lines.edit();
    lines.fieldByName(QStringLiteral("Text")).setValue(QStringLiteral("Harbour Gate"));
    lines.post();
    QCOMPARE(grid.cell(0, AmountColumn), QStringLiteral("Harbour Gate"));

    // Sorting and grouping go by the stored value; the caption by the text.
    grid.view.groupByColumn(CodeColumn);
    // c and d have no Code and form the "(none)" group of 2. The groups run in stored-value order
    // (none, F, P), while the captions show the descriptions.
    QCOMPARE(grid.groupCaptions(), (QStringList{"Code : (none) (2)", "Code : Full Time (1)", "Code : Part Time (1)"}));

    // Colours are stored with red in the low byte.
    QCOMPARE(ColorRefOf(QColor(0x12, 0x34, 0x56)), 0x563412);
    QCOMPARE(ColorFromColorRef(0x563412), QColor(0x12, 0x34, 0x56));
}

QTEST_MAIN(TestGridEditors)
#include "tst_grid_editors.moc"
