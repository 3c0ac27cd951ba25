// The category picker's logic over the master list of a real database: which
// entries are ticked and marked for an item's text, what the text box shows
// as the user ticks, and what the master list's changes do to the entries.

#include "datastore/default_categories.h"
#include "tests/lists/reference_database.h"
#include "velmora/lists/category_picker.h"
#include "velmora/lists/category_text.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace velmora;

namespace {

// Builds the entry text the picker shows for a name that is not in the master list.
QString marked(const QString& name)
{
    return WithNotInMasterMark(name);
}

// Lists the entry texts in list order, marks included.
QStringList texts(const CategoryPicker& picker)
{
    QStringList list;
    for (const CategoryEntry& entry : picker.entries())
        list.append(entry.text);
    return list;
}

// Lists the texts of the ticked entries only, in list order, marks included.
QStringList tickedTexts(const CategoryPicker& picker)
{
    QStringList list;
    for (const CategoryEntry& entry : picker.entries()) {
        if (entry.ticked)
            list.append(entry.text);
    }
    return list;
}

// True when each neighbouring pair of entries follows CategoryNameLess.
bool sortedWithoutCase(const QStringList& list)
{
    return std::is_sorted(list.cbegin(), list.cend(), CategoryNameLess);
}

} // namespace

class TestCategoryPicker : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void masterNamesComeFromTheCategoriesQuery();
    void itemTextIsNormalizedTickedAndMarked();
    void startWithoutText_data();
    void startWithoutText();
    void tickingRebuildsTheTextInListOrder();
    void untickingEverythingReturnsTheEmptyText();
    void addToListTicksAndAddsMarkedNames();
    void addToListFindsAMarkedEntry();
    void masterListChangesMarks();
    void cancelledUntilOk();

private:
    // Names of the master list, as read from the data module's categories query.
    QStringList masterNames() { return CategoryNamesOf(m_db->dm().qryCategories()); }
    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestCategoryPicker::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>();
}

void TestCategoryPicker::cleanup()
{
    m_db.reset();
}

void TestCategoryPicker::masterNamesComeFromTheCategoriesQuery()
{
    // This adds one padded name, one NULL and one empty name. Only the trimmed Golf must reach the
    // list, and the reserved [None] row stays out.
    m_db->insert(QStringLiteral("INSERT INTO Categories (Name) VALUES ('  Golf '), (NULL), ('')"));
    // The query is reopened so that it reads the rows just inserted.
    m_db->dm().OpenQuery(m_db->dm().qryCategories());
    const QStringList names = masterNames();
    QCOMPARE(names.size(), defaultCategoryNames().size() + 1); // no "[None]", no blank names
    QVERIFY(names.contains(QStringLiteral("Golf")));
    QVERIFY(!names.contains(QStringLiteral("[None]")));
}

void TestCategoryPicker::itemTextIsNormalizedTickedAndMarked()
{
    CategoryPicker picker;
    // The item text has a duplicate, a trailing blank, an empty piece and mixed separators. Golf
    // is not in the master list, so the picker adds a marked Golf entry, one more than the
    // defaults.
    picker.start(QStringLiteral("Personal, Golf;Personal ,, Business"), masterNames());

    // The text box shows the normalized text, with Golf unmarked even though its entry carries the
    // mark.
    QCOMPARE(picker.text(), QStringLiteral("Business, Golf, Personal"));
    QCOMPARE(tickedTexts(picker), (QStringList{QStringLiteral("Business"), marked(QStringLiteral("Golf")),
                                               QStringLiteral("Personal")}));
    QCOMPARE(picker.entries().size(), defaultCategoryNames().size() + 1);
    QVERIFY(sortedWithoutCase(texts(picker)));

    picker.accept();
    QVERIFY(!picker.cancelled());
    QCOMPARE(picker.result(), QStringLiteral("Business, Golf, Personal"));
}

void TestCategoryPicker::startWithoutText_data()
{
    QTest::addColumn<QString>("itemText");
    QTest::addRow("empty") << QString();
    QTest::addRow("blanks") << QStringLiteral("   ");
}

void TestCategoryPicker::startWithoutText()
{
    QFETCH(QString, itemText);
    CategoryPicker picker;
    picker.start(itemText, masterNames());
    // With no names to tick, the text stays empty, Add to list is off and only the master entries
    // appear.
    QCOMPARE(picker.text(), QString());
    QVERIFY(!picker.canAddToList());
    QVERIFY(tickedTexts(picker).isEmpty());
    QCOMPARE(texts(picker).size(), defaultCategoryNames().size());
}

void TestCategoryPicker::tickingRebuildsTheTextInListOrder()
{
    CategoryPicker picker;
    picker.start(QStringLiteral("Waiting, Golf"), masterNames());
    // Typed text is discarded as soon as an entry is ticked, because the text is rebuilt from the
    // ticked entries in list order.
    picker.setText(QStringLiteral("typed over"));

    picker.setTicked(picker.indexOf(QStringLiteral("Business")), true);
    // Business, the marked Golf and Waiting are ticked, so the rebuilt text lists all three, Golf
    // without its mark.
    QCOMPARE(picker.text(), QStringLiteral("Business, Golf, Waiting"));

    picker.setTicked(picker.indexOf(QStringLiteral("Waiting")), false);
    QCOMPARE(picker.text(), QStringLiteral("Business, Golf"));
}

void TestCategoryPicker::untickingEverythingReturnsTheEmptyText()
{
    CategoryPicker picker;
    picker.start(QStringLiteral("VIP, Golf"), masterNames());
    // tickedTexts is evaluated once before the loop, so unticking inside the loop does not change
    // what is iterated.
    for (const QString& text : tickedTexts(picker))
        picker.setTicked(picker.indexOf(text), false);
    QCOMPARE(picker.text(), QString());
    // Accepting with nothing ticked is not a cancel, and the result is the empty text.
    picker.accept();
    QVERIFY(!picker.cancelled());
    QCOMPARE(picker.result(), QString());
}

void TestCategoryPicker::addToListTicksAndAddsMarkedNames()
{
    CategoryPicker picker;
    picker.start(QString(), masterNames());
    // The typed text has leading blanks, a semicolon and a trailing comma.
    picker.setText(QStringLiteral(" vip; Chess Club ,"));
    QVERIFY(picker.canAddToList());
    picker.addToList();

    // A name the list holds is ticked whatever its case; a new one is added
    // with the mark, in its sorted place; the text box stays as typed.
    QCOMPARE(tickedTexts(picker), (QStringList{marked(QStringLiteral("Chess Club")), QStringLiteral("VIP")}));
    QCOMPARE(picker.text(), QStringLiteral(" vip; Chess Club ,"));
    QVERIFY(sortedWithoutCase(texts(picker)));

    picker.accept();
    // The result follows the text box, not the ticked entries: the typed vip keeps its case, while
    // the ticked entry reads VIP.
    QCOMPARE(picker.result(), QStringLiteral("Chess Club, vip"));
}

void TestCategoryPicker::addToListFindsAMarkedEntry()
{
    CategoryPicker picker;
    picker.start(QStringLiteral("Golf"), masterNames());
    // The entry count before the add, used to prove that no second Golf entry is created.
    const int entries = int(picker.entries().size());
    picker.setTicked(picker.indexOf(marked(QStringLiteral("Golf"))), false);

    // The typed name carries the mark itself. addToList must take the mark off and tick the
    // existing marked entry instead of adding a new one.
    picker.setText(QStringLiteral("Golf") + QString::fromLatin1(kNotInMasterMark));
    picker.addToList();
    QCOMPARE(picker.entries().size(), entries);
    QCOMPARE(tickedTexts(picker), QStringList{marked(QStringLiteral("Golf"))});
}

void TestCategoryPicker::masterListChangesMarks()
{
    CategoryPicker picker;
    // Golf and Chess start marked, and Personal and Waiting start unmarked.
    picker.start(QStringLiteral("Golf, Personal, Chess"), masterNames());

    QStringList master = masterNames();
    master.removeAll(QStringLiteral("Personal"));
    master.removeAll(QStringLiteral("Waiting")); // not ticked
    // The new master list drops Personal and the unticked Waiting, and gains Golf and Travel.
    master << QStringLiteral("Golf") << QStringLiteral("Travel");
    picker.applyMasterList(master);

    // Golf came into the master list: unmarked and still ticked. Personal
    // left it: still ticked, now marked. Chess is still not in it.
    QCOMPARE(tickedTexts(picker), (QStringList{marked(QStringLiteral("Chess")), QStringLiteral("Golf"),
                                               marked(QStringLiteral("Personal"))}));
    QVERIFY(texts(picker).contains(QStringLiteral("Travel")));
    // An unticked entry that leaves the master list stays in the picker, now marked.
    QVERIFY(texts(picker).contains(marked(QStringLiteral("Waiting"))));
    QVERIFY(!texts(picker).contains(QStringLiteral("Waiting")));
    QCOMPARE(texts(picker).count(marked(QStringLiteral("Chess"))), 1); // never marked twice
    QVERIFY(sortedWithoutCase(texts(picker)));

    picker.accept();
    // Marks never reach the result, which lists the three ticked names.
    QCOMPARE(picker.result(), QStringLiteral("Chess, Golf, Personal"));
}

void TestCategoryPicker::cancelledUntilOk()
{
    CategoryPicker picker;
    picker.start(QStringLiteral("VIP"), masterNames());
    // Unticking does not accept. Until accept is called, the picker reports cancelled and its
    // result is empty.
    picker.setTicked(picker.indexOf(QStringLiteral("VIP")), false);
    QVERIFY(picker.cancelled());
    QCOMPARE(picker.result(), QString());
}

QTEST_MAIN(TestCategoryPicker)
#include "tst_category_picker.moc"
