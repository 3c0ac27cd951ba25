// The category picker and the master category list as dialogs, offscreen,
// over a real database: what they show, what a click on an entry or a button
// does, and what the picker hands back.

#include "datastore/default_categories.h"
#include "tests/lists/reference_database.h"
#include "tests/support/screenshots.h"
#include "velmora/lists/category_text.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/lists/frm_categories_entry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;

namespace {

// Returns the first row whose text equals the given text exactly, marks included, or null if there
// is none. Callers that dereference it rely on the row existing.
QListWidgetItem* entry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestFrmCategories : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pickerShowsTheItemsCategories();
    void tickingAnEntryRewritesTheText();
    void addToListFollowsTheTextBox();
    void cancelReturnsNothing();
    void masterListAddsAndRemovesMarks();
    void masterListButtonsAndEnter();

private:
    // Categories query from the data module; both dialogs are built on it.
    DataSet* categories() { return m_db->dm().qryCategories(); }
    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestFrmCategories::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>();
}

void TestFrmCategories::cleanup()
{
    m_db.reset();
}

void TestFrmCategories::pickerShowsTheItemsCategories()
{
    TFrmCategories picker(categories());
    // The item text carries a duplicate, mixed separators and a trailing comma, so the text box
    // must show it normalized.
    picker.setCategoryText(QStringLiteral("Personal ; Golf,Personal, "));
    picker.show();

    QCOMPARE(picker.windowTitle(), QStringLiteral("Categories"));
    QCOMPARE(picker.textBox()->text(), QStringLiteral("Golf, Personal"));
    // Golf is not in the master list, so it gets a marked row on top of the default categories.
    QCOMPARE(picker.checkList()->count(), defaultCategoryNames().size() + 1);
    QListWidgetItem* golf = entry(picker.checkList(), WithNotInMasterMark(QStringLiteral("Golf")));
    QVERIFY(golf);
    QCOMPARE(golf->checkState(), Qt::Checked);
    QCOMPARE(entry(picker.checkList(), QStringLiteral("Personal"))->checkState(), Qt::Checked);
    QCOMPARE(entry(picker.checkList(), QStringLiteral("VIP"))->checkState(), Qt::Unchecked);
    // The first row is current when the dialog opens.
    QCOMPARE(picker.checkList()->currentRow(), 0);
    test::SaveScreenshot(picker, QStringLiteral("categories"));

    // OK accepts the dialog: it is not cancelled, and it hands back the text box's text.
    picker.okButton()->click();
    QVERIFY(!picker.cancelled());
    QCOMPARE(picker.categoryText(), QStringLiteral("Golf, Personal"));
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestFrmCategories::tickingAnEntryRewritesTheText()
{
    TFrmCategories picker(categories());
    picker.setCategoryText(QStringLiteral("Golf"));
    picker.show();
    // Changing a row's check state rewrites the text box from the ticked rows at once.
    entry(picker.checkList(), QStringLiteral("Business"))->setCheckState(Qt::Checked);
    QCOMPARE(picker.textBox()->text(), QStringLiteral("Business, Golf"));
    entry(picker.checkList(), WithNotInMasterMark(QStringLiteral("Golf")))->setCheckState(Qt::Unchecked);
    entry(picker.checkList(), QStringLiteral("Business"))->setCheckState(Qt::Unchecked);
    // With both rows unticked, the text box is empty and Add to list turns off.
    QCOMPARE(picker.textBox()->text(), QString());
    QVERIFY(!picker.addToListButton()->isEnabled());

    // OK with nothing ticked still accepts and returns the empty text.
    picker.okButton()->click();
    QVERIFY(!picker.cancelled());
    QCOMPARE(picker.categoryText(), QString());
}

void TestFrmCategories::addToListFollowsTheTextBox()
{
    TFrmCategories picker(categories());
    picker.show();
    // Add to list is on only while the text box holds a non-blank name, so blanks alone keep it
    // off.
    QVERIFY(!picker.addToListButton()->isEnabled());
    picker.textBox()->setText(QStringLiteral("   "));
    QVERIFY(!picker.addToListButton()->isEnabled());
    picker.textBox()->setText(QStringLiteral("VIP; Chess"));
    QVERIFY(picker.addToListButton()->isEnabled());
    // VIP is in the master list and gets ticked. Chess is not, so it is added as a marked, ticked
    // row.
    picker.addToListButton()->click();

    QCOMPARE(entry(picker.checkList(), QStringLiteral("VIP"))->checkState(), Qt::Checked);
    QCOMPARE(entry(picker.checkList(), WithNotInMasterMark(QStringLiteral("Chess")))->checkState(), Qt::Checked);
    picker.okButton()->click();
    QCOMPARE(picker.categoryText(), QStringLiteral("Chess, VIP"));
}

void TestFrmCategories::cancelReturnsNothing()
{
    TFrmCategories picker(categories());
    picker.setCategoryText(QStringLiteral("VIP"));
    picker.show();
    // Escape rejects the dialog, which then reports cancelled.
    QTest::keyClick(&picker, Qt::Key_Escape);
    QVERIFY(picker.cancelled());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
}

void TestFrmCategories::masterListAddsAndRemovesMarks()
{
    TFrmCategories picker(categories());
    picker.setCategoryText(QStringLiteral("Golf, Personal"));
    // The opener drives the master list directly: add Golf, delete the selected Personal, then OK.
    picker.setMasterListOpener([](TFrmCategoriesEntry& master) {
        master.newCategoryBox()->setText(QStringLiteral("Golf"));
        master.addButton()->click();
        master.listBox()->findItems(QStringLiteral("Personal"), Qt::MatchExactly).first()->setSelected(true);
        master.deleteButton()->click();
        master.okButton()->click();
    });
    picker.show();
    picker.masterListButton()->click();

    // Golf is now in the master list, so its row loses the mark. Personal left it, so its row is
    // marked and still ticked.
    QCOMPARE(entry(picker.checkList(), QStringLiteral("Golf"))->checkState(), Qt::Checked);
    QCOMPARE(entry(picker.checkList(), WithNotInMasterMark(QStringLiteral("Personal")))->checkState(), Qt::Checked);
    QVERIFY(!entry(picker.checkList(), QStringLiteral("Personal")));
    // The master list's OK wrote the table.
    const QStringList names = m_db->names(QStringLiteral("Categories"));
    QVERIFY(names.contains(QStringLiteral("Golf")));
    QVERIFY(!names.contains(QStringLiteral("Personal")));

    // The picker's result holds the names without marks, just as before the master list changed.
    picker.okButton()->click();
    QCOMPARE(picker.categoryText(), QStringLiteral("Golf, Personal"));
}

void TestFrmCategories::masterListButtonsAndEnter()
{
    TFrmCategoriesEntry master(categories());
    master.show();
    QCOMPARE(master.windowTitle(), QStringLiteral("Master Category List"));
    // The master list shows the default categories. Add and Delete are off while nothing is typed
    // or selected.
    QCOMPARE(master.listBox()->count(), defaultCategoryNames().size());
    QVERIFY(!master.addButton()->isEnabled());
    QVERIFY(!master.deleteButton()->isEnabled());

    master.newCategoryBox()->setFocus();
    // Typing enables Add but not Delete.
    QTest::keyClicks(master.newCategoryBox(), QStringLiteral("Golf;Chess"));
    QVERIFY(master.addButton()->isEnabled());
    QVERIFY(!master.deleteButton()->isEnabled());
    // Enter adds both names split at the semicolon, empties the box and leaves the dialog open.
    QTest::keyClick(master.newCategoryBox(), Qt::Key_Return);

    QVERIFY(master.isVisible()); // Enter added, it did not close the dialog
    QCOMPARE(master.newCategoryBox()->text(), QString());
    QCOMPARE(master.listBox()->count(), defaultCategoryNames().size() + 2);
    test::SaveScreenshot(master, QStringLiteral("master_category_list"));
    QVERIFY(!master.listBox()->findItems(QStringLiteral("Chess"), Qt::MatchExactly).isEmpty());

    // Selecting a row enables Delete. Add is off again because the box was emptied.
    master.listBox()->item(0)->setSelected(true);
    QVERIFY(!master.addButton()->isEnabled());
    QVERIFY(master.deleteButton()->isEnabled());

    // Escape leaves the dialog unconfirmed and the table keeps its default row count, so the two
    // added names were never written.
    QTest::keyClick(&master, Qt::Key_Escape);
    QVERIFY(!master.confirmed());
    QCOMPARE(m_db->names(QStringLiteral("Categories")).size(), defaultCategoryNames().size());
}

QTEST_MAIN(TestFrmCategories)
#include "tst_frm_categories.moc"
