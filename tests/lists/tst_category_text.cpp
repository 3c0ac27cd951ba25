// The category text of an item: split at commas and semicolons, the
// not-in-master mark taken out, sorted, each name once, joined by ", ".

#include "velmora/lists/category_text.h"

#include <QTest>

using namespace velmora;

class TestCategoryText : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void normalizingTwiceChangesNothing();
    void splitKeepsEmptyPieces();
};

void TestCategoryText::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");

    // kNotInMasterMark is appended straight to a name here. The literal rows below show that the
    // same words without a leading blank are kept as part of the name.
    const QString mark = QString::fromLatin1(kNotInMasterMark);
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("blanks and separators only") << QStringLiteral(" , ;  ;") << QString();
    QTest::addRow("one name trimmed") << QStringLiteral("  VIP  ") << QStringLiteral("VIP");
    QTest::addRow("sorted") << QStringLiteral("Waiting, Business") << QStringLiteral("Business, Waiting");
    QTest::addRow("semicolons separate too") << QStringLiteral("b;a") << QStringLiteral("a, b");
    QTest::addRow("no blank after a comma") << QStringLiteral("Gifts,Goals/Objectives")
                                            << QStringLiteral("Gifts, Goals/Objectives");
    QTest::addRow("duplicate with a trailing blank")
        << QStringLiteral("Personal, Business;Personal ,, Ideas") << QStringLiteral("Business, Ideas, Personal");
    QTest::addRow("sorted without case") << QStringLiteral("beta, Alpha, alphabet")
                                         << QStringLiteral("Alpha, alphabet, beta");
    // Duplicates are found without regard to case and the first spelling wins, so VIP is dropped
    // in favour of vip.
    QTest::addRow("names equal but for case: the first stays") << QStringLiteral("vip, Business, VIP")
                                                               << QStringLiteral("Business, vip");
    QTest::addRow("mark removed from a name") << QStringLiteral("Golf") + mark + QStringLiteral(", Business")
                                              << QStringLiteral("Business, Golf");
    // A piece that is only the mark becomes empty once the mark is removed, and it is dropped like
    // any other empty piece.
    QTest::addRow("mark standing alone after a separator")
        << QStringLiteral("b, a; a,  (not in Master Category List)") << QStringLiteral("a, b");
    QTest::addRow("mark without its blank is part of the name")
        << QStringLiteral("Golf(not in Master Category List)") << QStringLiteral("Golf(not in Master Category List)");
    // Only the ends of each piece are trimmed, so double blanks inside a name survive.
    QTest::addRow("blanks inside a name stay") << QStringLiteral("Time & Expenses ;Hot  Contacts")
                                               << QStringLiteral("Hot  Contacts, Time & Expenses");
}

void TestCategoryText::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizeCategoryText(text), normalized);
}

void TestCategoryText::normalizingTwiceChangesNothing()
{
    // x is dropped as a case duplicate of X, and the lone mark disappears. Normalizing the result
    // again must give the same text.
    const QString once = NormalizeCategoryText(QStringLiteral("Z; y , X,x, (not in Master Category List)"));
    QCOMPARE(once, QStringLiteral("X, y, Z"));
    QCOMPARE(NormalizeCategoryText(once), once);
}

void TestCategoryText::splitKeepsEmptyPieces()
{
    // Unlike normalizing, splitting keeps the empty piece between the comma and the semicolon and
    // does not sort, though it still trims and takes off the mark.
    QCOMPARE(SplitCategoryText(QStringLiteral(" a ,; b (not in Master Category List)")),
             (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

QTEST_APPLESS_MAIN(TestCategoryText)
#include "tst_category_text.moc"
