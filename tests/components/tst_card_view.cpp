// The card view over a real dataset on a real file: cards in the sort order
// with their empty rows left out, the current card and the cursor moving
// together, keys and clicks, and the selection handed to the data module.
#include "components/card_view.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "tests/support/scratch_database.h"

#include <QtTest>

using namespace velmora;

namespace {

// Items "c" 3, "a" 1, "d" 4, "b" 2 in the file's order, as cards.
struct CardFixture {
    // The scratch database is declared before the dataset and the view, so it is built before them
    // and destroyed after them.
    test::ScratchDatabase db;
    DataSet items{&db.connection()};
    CardView view;

    // The extra items are named e000, e001 and so on, with amounts from 10. They sort after "d",
    // so with 40 extras there are 44 cards and the first four are a to d.
    explicit CardFixture(int extra = 0)
    {
        for (auto [name, amount] : {std::pair{"c", 3}, {"a", 1}, {"d", 4}, {"b", 2}})
            db.addItem(QString::fromLatin1(name), amount);
        for (int i = 0; i < extra; ++i)
            db.addItem(QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')), 10 + i);
        // Only "c" gets a Code and a two-line Notes value, so the other cards lack those two rows.
        db.connection().execute(QStringLiteral("UPDATE Items SET Code = 'AB', Notes = 'North Road 1' || char(10) || "
                                               "'Harbourtown' WHERE Name = 'c'"));
        items.setSql(QStringLiteral("SELECT * FROM Items"));
        items.open();
        view.setCaptionField(QStringLiteral("Name"));
        // Each row names a field and a caption; the ItemID row is hidden by its false flag.
        view.setRows({{QStringLiteral("Amount"), QStringLiteral("Amount")},
                      {QStringLiteral("Code"), QString()},
                      {QStringLiteral("Notes"), QStringLiteral("Address")},
                      {QStringLiteral("ItemID"), QStringLiteral("ID"), false}});
        view.setDataSet(&items);
        // A fixed size gives a repeatable column layout for the layout and key tests.
        view.resize(900, 400);
    }
    QStringList captions() const
    {
        QStringList result;
        for (int card = 0; card < view.cardCount(); ++card)
            result << view.cardContent(card).caption;
        return result;
    }
    // Reads the dataset cursor's current record, not the view, so a test can see whether the view
    // moved the cursor.
    QString currentRecordName() const { return items.fieldByName(QStringLiteral("Name")).value().toString(); }
    // Column 0 of a selected row is the card's caption.
    QStringList selectedNames() const
    {
        QStringList result;
        for (int i = 0; i < view.selectedRowCount(); ++i)
            result << view.selectedRowValue(i, 0).toString();
        return result;
    }
    // Returns -1 when no card has that caption.
    int cardOf(const QString& name) const { return int(captions().indexOf(name)); }
    // Clicks the card's centre on the viewport, where the view takes mouse input.
    void click(int card, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.cardRect(card).center());
    }
};

} // namespace

// Each test builds its own CardFixture, so sorting, selection and cursor state never carry over
// between tests.
class TestCardView : public QObject {
    Q_OBJECT
private slots:
    void cardsFollowTheSortOrder_data();
    void cardsFollowTheSortOrder();
    void emptyAndHiddenRowsAreLeftOut();
    void currentCardAndCursorMoveTogether();
    void cardsFollowTheDataSet();
    void keysMoveTheCurrentCard_data();
    void keysMoveTheCurrentCard();
    void clicksSelectLikeTheGrid();
    void selectionOutlivesASortAndTheCursor();
    void cardsAreLaidOutInColumns();
};

void TestCardView::cardsFollowTheSortOrder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("captions");
    // In file order the records are c, a, d, b. An empty field name leaves that order.
    QTest::addRow("the dataset's order") << QString() << int(Qt::AscendingOrder) << QStringList{"c", "a", "d", "b"};
    QTest::addRow("caption ascending") << "Name" << int(Qt::AscendingOrder) << QStringList{"a", "b", "c", "d"};
    // The lowercase "name" still sorts by Name, so the field lookup ignores case.
    QTest::addRow("caption descending") << "name" << int(Qt::DescendingOrder) << QStringList{"d", "c", "b", "a"};
    QTest::addRow("a row's number") << "Amount" << int(Qt::DescendingOrder) << QStringList{"d", "c", "b", "a"};
    // A field no card shows still orders them.
    QTest::addRow("a field not shown") << "ItemID" << int(Qt::DescendingOrder) << QStringList{"b", "d", "a", "c"};
    // Done is not shown on any row, yet the sort runs, and the cards keep the dataset's order.
    QTest::addRow("a field not on any row") << "Done" << int(Qt::AscendingOrder) << QStringList{"c", "a", "d", "b"};
}

void TestCardView::cardsFollowTheSortOrder()
{
    QFETCH(QString, field);
    QFETCH(int, order);
    QFETCH(QStringList, captions);
    CardFixture cards;
    // Record 3 in file order is "d".
    cards.items.setRecNo(3); // "d"
    cards.view.sortBy(field, Qt::SortOrder(order));
    QCOMPARE(cards.captions(), captions);
    // The cursor stays on its record, now at its new place.
    QCOMPARE(cards.items.recNo(), 3);
    QCOMPARE(cards.view.currentCard(), cards.cardOf(QStringLiteral("d")));
    // Changing the rows keeps the order.
    cards.view.setRows({{QStringLiteral("Amount"), QString()}});
    QCOMPARE(cards.captions(), captions);
}

void TestCardView::emptyAndHiddenRowsAreLeftOut()
{
    CardFixture cards;
    cards.view.sortBy(QStringLiteral("Name"));
    using Rows = QList<std::pair<QString, QString>>;
    const CardContent full = cards.view.cardContent(cards.cardOf(QStringLiteral("c")));
    QCOMPARE(full.caption, QStringLiteral("c"));
    // The field's name stands for a missing caption; lines become one.
    QCOMPARE(full.rows, (Rows{{"Amount", "3"}, {"Code", "AB"}, {"Address", "North Road 1, Harbourtown"}}));
    // The "a" card has an empty Code and empty Notes, so only its Amount row remains.
    QCOMPARE(cards.view.cardContent(cards.cardOf(QStringLiteral("a"))).rows, (Rows{{"Amount", "1"}}));
    // A card number past the end gives empty content.
    QCOMPARE(cards.view.cardContent(99).caption, QString());
}

void TestCardView::currentCardAndCursorMoveTogether()
{
    CardFixture cards;
    cards.view.sortBy(QStringLiteral("Name"));
    QSignalSpy changed(&cards.view, &CardView::currentCardChanged);
    // Record 4 is "b", which is card 1 in name order. selectedRecordIndex counts from 0 in the
    // dataset, so it gives 3.
    cards.items.setRecNo(4); // "b"
    QCOMPARE(cards.view.currentCard(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cards.view.selectedRowCount(), 1);
    QCOMPARE(cards.view.selectedRecordIndex(0), 3);

    // Setting the current card moves the cursor and makes that record the only selection.
    cards.view.setCurrentCard(3);
    QCOMPARE(cards.currentRecordName(), QStringLiteral("d"));
    QCOMPARE(cards.selectedNames(), QStringList{"d"});
    // first() goes to "c", which is card 2 when sorted by name.
    cards.items.first(); // "c"
    QCOMPARE(cards.view.currentCard(), 2);
    QCOMPARE(cards.selectedNames(), QStringList{"c"});
}

void TestCardView::cardsFollowTheDataSet()
{
    CardFixture cards;
    cards.view.sortBy(QStringLiteral("Name"));
    // The new "bb" record sorts between "b" and "c", so it becomes card 2 and the current card.
    cards.items.append();
    cards.items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("bb"));
    cards.items.post();
    QCOMPARE(cards.captions(), (QStringList{"a", "b", "bb", "c", "d"}));
    QCOMPARE(cards.view.currentCard(), 2);

    // An edit that sorts elsewhere takes the card, and the current card, along.
    cards.items.edit();
    cards.items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("zz"));
    cards.items.post();
    // Renaming it to "zz" moves it last, and the current card follows it to card 4.
    QCOMPARE(cards.captions(), (QStringList{"a", "b", "c", "d", "zz"}));
    QCOMPARE(cards.view.currentCard(), 4);

    // Closing the dataset empties the view and leaves no current card.
    cards.items.close();
    QCOMPARE(cards.view.cardCount(), 0);
    QCOMPARE(cards.view.currentCard(), -1);
    // Detaching the dataset is accepted, and the view stays empty.
    cards.view.setDataSet(nullptr);
    QCOMPARE(cards.view.cardCount(), 0);
}

void TestCardView::keysMoveTheCurrentCard_data()
{
    // In a view of 44 cards in columns of perColumn cards, from the card at
    // (column, slot), a key leads to a card given the same way.
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addRow("down") << int(Qt::Key_Down) << QPoint(0, 1) << QPoint(0, 2);
    // (0, -1) is the last slot of column 0, so Down wraps to the top of column 1.
    QTest::addRow("down to the next column") << int(Qt::Key_Down) << QPoint(0, -1) << QPoint(1, 0);
    QTest::addRow("up") << int(Qt::Key_Up) << QPoint(1, 0) << QPoint(0, -1);
    QTest::addRow("up at the first stays") << int(Qt::Key_Up) << QPoint(0, 0) << QPoint(0, 0);
    QTest::addRow("right") << int(Qt::Key_Right) << QPoint(0, 1) << QPoint(1, 1);
    QTest::addRow("left") << int(Qt::Key_Left) << QPoint(2, 1) << QPoint(1, 1);
    QTest::addRow("left in the first column stays") << int(Qt::Key_Left) << QPoint(0, 1) << QPoint(0, 1);
    QTest::addRow("home") << int(Qt::Key_Home) << QPoint(2, 1) << QPoint(0, 0);
    // End goes to the last card of all.
    QTest::addRow("end") << int(Qt::Key_End) << QPoint(0, 1) << QPoint(-1, -1);
    // PageDown from (0, 1) lands in the same slot of the first column past the visible ones.
    QTest::addRow("page down goes a screen on") << int(Qt::Key_PageDown) << QPoint(0, 1) << QPoint(-2, 1);
    // PageUp from a column on the first screen lands on card 0.
    QTest::addRow("page up at the start goes to the first") << int(Qt::Key_PageUp) << QPoint(1, 1) << QPoint(0, 0);
}

void TestCardView::keysMoveTheCurrentCard()
{
    QFETCH(int, key);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    // 4 items plus 40 extras make 44 cards.
    CardFixture cards(40);
    cards.view.sortBy(QStringLiteral("Name"));
    cards.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cards.view));
    int perColumn = 0;
    // Cards are counted while they share card 0's left edge; the count is the number of cards per
    // column.
    while (cards.view.cardRect(perColumn).left() == cards.view.cardRect(0).left())
        ++perColumn;
    int shownColumns = 0;
    // Columns are counted while their first card ends inside the viewport's width.
    while (cards.view.cardRect(shownColumns * perColumn).right() < cards.view.viewport()->width())
        ++shownColumns;
    // With 44 cards, more than three full columns are needed, so the columns these rows reach
    // exist.
    QVERIFY2(perColumn >= 2 && shownColumns >= 2 && 44 > 3 * perColumn, qPrintable(QString::number(perColumn)));
    // -1 is the last slot of a column, and of the columns the last one;
    // -2 the first column of the next screen.
    auto card = [&](QPoint at) {
        if (at == QPoint(-1, -1))
            return cards.view.cardCount() - 1;
        const int column = at.x() == -2 ? shownColumns : at.x();
        // For example, with 5 cards per column and 3 shown columns, (0, -1) gives card 4, (1, 0)
        // gives card 5 and (-2, 1) gives card 16.
        return column * perColumn + (at.y() < 0 ? perColumn - 1 : at.y());
    };
    cards.view.setCurrentCard(card(from));
    QTest::keyClick(&cards.view, Qt::Key(key));
    QCOMPARE(cards.view.currentCard(), card(to));
    QCOMPARE(cards.currentRecordName(), cards.view.cardContent(card(to)).caption);
    // The target card must have been scrolled fully into view.
    QVERIFY(cards.view.viewport()->rect().contains(cards.view.cardRect(card(to))));
    QCOMPARE(cards.selectedNames(), QStringList{cards.view.cardContent(card(to)).caption});

    // Shift extends from where the keys started.
    cards.view.setCurrentCard(0);
    // From card 1, two Shift+Down presses extend from card 1 to card 3, so three cards are
    // selected, the first being card 1.
    QTest::keyClick(&cards.view, Qt::Key_Down);
    QTest::keyClick(&cards.view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&cards.view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(cards.view.selectedRowCount(), 3);
    QCOMPARE(cards.view.selectedRowValue(0, 0).toString(), cards.view.cardContent(1).caption);
}

void TestCardView::clicksSelectLikeTheGrid()
{
    CardFixture cards;
    cards.view.sortBy(QStringLiteral("Name"));
    cards.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cards.view));
    // Card 0 is "a". A plain click selects it alone and moves the cursor to it.
    cards.click(0);
    QCOMPARE(cards.selectedNames(), QStringList{"a"});
    QCOMPARE(cards.currentRecordName(), QStringLiteral("a"));
    // Ctrl adds "c" without dropping "a".
    cards.click(2, Qt::ControlModifier);
    QCOMPARE(cards.selectedNames(), (QStringList{"a", "c"}));
    cards.click(3, Qt::ShiftModifier); // from the last click
    QCOMPARE(cards.selectedNames(), (QStringList{"c", "d"}));
    // Shift extends from "c", the last clicked card, not from the current card, so the selection
    // becomes b and c.
    cards.click(1, Qt::ShiftModifier);
    QCOMPARE(cards.selectedNames(), (QStringList{"b", "c"}));
    // Ctrl on a selected card drops it, yet the card stays current.
    cards.click(1, Qt::ControlModifier); // off again
    QCOMPARE(cards.selectedNames(), QStringList{"c"});
    QCOMPARE(cards.currentRecordName(), QStringLiteral("b"));
    // Columns are the caption, then the rows; the hidden one too.
    QCOMPARE(cards.view.selectedRowValue(0, 1).toInt(), 3);
    QCOMPARE(cards.view.selectedRowValue(0, 4).toInt(), 1);
    QCOMPARE(cards.view.selectedRecordIndex(0), 0);
    // A selection index past the end gives -1 and an invalid value.
    QCOMPARE(cards.view.selectedRecordIndex(1), -1);
    QVERIFY(!cards.view.selectedRowValue(1, 0).isValid());

    // A double click and Return each emit cardActivated once. The first emission carries the
    // clicked card, 3.
    QSignalSpy activated(&cards.view, &CardView::cardActivated);
    QTest::mouseDClick(cards.view.viewport(), Qt::LeftButton, Qt::NoModifier, cards.view.cardRect(3).center());
    QTest::keyClick(&cards.view, Qt::Key_Return);
    QCOMPARE(activated.size(), 2);
    QCOMPARE(activated.first().first().toInt(), 3);

    cards.view.clearSelection();
    QCOMPARE(cards.view.selectedRowCount(), 0);
    // A click between cards selects nothing.
    QTest::mouseClick(cards.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); // between cards
    QCOMPARE(cards.view.selectedRowCount(), 0);
}

void TestCardView::selectionOutlivesASortAndTheCursor()
{
    CardFixture cards;
    cards.view.sortBy(QStringLiteral("Name"));
    cards.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cards.view));
    cards.click(0);
    // The Shift click selects cards 0 and 1, which are "a" and "b".
    cards.click(1, Qt::ShiftModifier); // "a", "b"
    cards.items.first(); // "c": the cursor walks, the selection stays
    QCOMPARE(cards.selectedNames(), (QStringList{"a", "b"}));
    // After the descending sort, the same two records are listed in card order, b then a. b's
    // dataset index stays 3.
    cards.view.sortBy(QStringLiteral("Name"), Qt::DescendingOrder);
    // The same records, in the cards' new order.
    QCOMPARE(cards.selectedNames(), (QStringList{"b", "a"}));
    QCOMPARE(cards.view.selectedRecordIndex(0), 3);
    // beginUpdate nests: updates stay off until the second endUpdate.
    cards.view.beginUpdate();
    cards.view.beginUpdate();
    cards.view.endUpdate();
    QVERIFY(!cards.view.updatesEnabled());
    cards.view.endUpdate();
    QVERIFY(cards.view.updatesEnabled());
    // New records: nothing is selected any more but the current one.
    cards.items.close();
    cards.items.open();
    QCOMPARE(cards.view.selectedRowCount(), 1);
}

void TestCardView::cardsAreLaidOutInColumns()
{
    // 44 cards, enough for several columns.
    CardFixture cards(40);
    cards.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cards.view));
    // Top to bottom, then the next column; a point finds its card.
    const QRect first = cards.view.cardRect(0);
    const QRect second = cards.view.cardRect(1);
    QCOMPARE(second.left(), first.left());
    QVERIFY(second.top() > first.bottom());
    // Each card, up to the last one (43), is scrolled to, and the point at its centre must map
    // back to it.
    for (int card : {0, 1, 7, 43}) {
        cards.view.scrollToCard(card);
        QCOMPARE(cards.view.cardAt(cards.view.cardRect(card).center()), card);
    }
    // Three rows are shown: every card has room for all of them.
    const QFontMetrics lines(cards.view.font());
    // The height must fit the caption plus three row lines, and the width must fit 20 average
    // characters.
    QVERIFY(first.height() > 4 * lines.height());
    QVERIFY(first.width() > 20 * lines.averageCharWidth());
    // The view must render to a non-null image.
    const QImage shot = cards.view.grab().toImage();
    QVERIFY(!shot.isNull());
}

QTEST_MAIN(TestCardView)
#include "tst_card_view.moc"
