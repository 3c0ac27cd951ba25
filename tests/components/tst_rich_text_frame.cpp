// The formatted-text frame: what a stored description turns into (HTML
// formatted, anything else as plain words), writing back only a changed
// text, the tool bar following the selection, the inserted reports, and a
// click on a web address reaching the desktop's open.

#include "components/rich_text_frame.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// One appointment's row with its description, as the editors read it.
struct DescriptionRow {
    explicit DescriptionRow(CalendarDatabase& db, const QVariant& stored)
    {
        const qint64 id = db.addAppointment(QStringLiteral("Dentist"), DateTime::fromParts(2027, 1, 7, 9, 0),
                                            DateTime::fromParts(2027, 1, 7, 10, 0));
        db.insert(QStringLiteral("UPDATE ITask SET DescriptionRich = ?1 WHERE ITaskID = ?2"), {stored, id});
        rows = std::make_unique<DataSet>(db.dm().ADOConnectionVelmora());
        rows->setSql(QStringLiteral("SELECT * FROM ITask WHERE ITaskID = %1").arg(id));
        rows->open();
    }
    std::unique_ptr<DataSet> rows;
};

} // namespace

class TestRichTextFrame : public QObject {
    Q_OBJECT
private slots:
    void loadFromFieldShowsHtmlFormattedAndTheRestPlain_data();
    void loadFromFieldShowsHtmlFormattedAndTheRestPlain();
    void loadFromFieldNeedsAnOpenQueryWithTheField();
    void saveToFieldWritesOnlyAChangedText();
    void toolBarFollowsTheSelection();
    void insertedReportsAndStatusLine();
    void clickOnAWebAddressOpensIt();
};

void TestRichTextFrame::loadFromFieldShowsHtmlFormattedAndTheRestPlain_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("boldFirstWord");
    QTest::addRow("plain text with a tag in it") << QVariant(QStringLiteral("x < y & <b>not bold</b>"))
                                                 << QStringLiteral("x < y & <b>not bold</b>") << false;
    QTest::addRow("plain lines") << QVariant(QStringLiteral("first\nsecond")) << QStringLiteral("first\nsecond")
                                 << false;
    QTest::addRow("an HTML document")
        << QVariant(QStringLiteral("<!DOCTYPE HTML><html><body><p><b>Bring</b> the x-rays</p></body></html>"))
        << QStringLiteral("Bring the x-rays") << true;
    QTest::addRow("NULL") << QVariant() << QString() << false;
}

void TestRichTextFrame::loadFromFieldShowsHtmlFormattedAndTheRestPlain()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(bool, boldFirstWord);
    CalendarDatabase db;
    DescriptionRow row(db, stored);
    TFmeEditor frame;
    frame.setContent(QStringLiteral("left over from before"));
    QVERIFY(frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(frame.GetPlainText(), shown);
    QVERIFY(!frame.isModified());
    QTextCursor first(frame.editor()->document());
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontWeight() >= QFont::Bold, boldFirstWord);
}

void TestRichTextFrame::loadFromFieldNeedsAnOpenQueryWithTheField()
{
    CalendarDatabase db;
    DescriptionRow row(db, QStringLiteral("kept"));
    TFmeEditor frame;
    frame.setContent(QStringLiteral("kept"));
    QVERIFY(!frame.LoadFromField(row.rows.get(), QStringLiteral("NoSuchField")));
    row.rows->close();
    QVERIFY(!frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QVERIFY(!frame.LoadFromField(nullptr, QStringLiteral("DescriptionRich")));
    QCOMPARE(frame.plainText(), QStringLiteral("kept"));
}

void TestRichTextFrame::saveToFieldWritesOnlyAChangedText()
{
    CalendarDatabase db;
    DescriptionRow row(db, QStringLiteral("as it was"));
    TFmeEditor frame;
    QVERIFY(frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QVERIFY(!frame.SaveToField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(row.rows->state(), DataSetState::Browse);

    frame.editor()->moveCursor(QTextCursor::End);
    frame.editor()->insertPlainText(QStringLiteral(", and more"));
    QVERIFY(frame.isModified());
    QVERIFY(frame.SaveToField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QVERIFY(!frame.isModified());
    QCOMPARE(row.rows->state(), DataSetState::Edit);
    row.rows->post();
    TFmeEditor again;
    QVERIFY(again.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(again.plainText(), QStringLiteral("as it was, and more"));
}

void TestRichTextFrame::toolBarFollowsTheSelection()
{
    TFmeEditor frame;
    frame.setContent(QStringLiteral("<p>plain <b><i>strong</i></b> <s>gone</s></p>"
                                    "<p align=\"center\"><span style=\"font-size:18pt\">Title</span></p>"
                                    "<ul><li>item</li></ul>"));
    struct Place {
        int block;
        int column;
        bool bold, italic, strike, centered, bullet;
        int points;
    };
    QTextEdit* text = frame.editor();
    const QList<Place> places{
        {0, 2, false, false, false, false, false, 0},  {0, 9, true, true, false, false, false, 0},
        {0, 15, false, false, true, false, false, 0},  {1, 2, false, false, false, true, false, 18},
        {2, 2, false, false, false, false, true, 0},
    };
    for (const Place& place : places) {
        QTextCursor cursor(text->document()->findBlockByNumber(place.block));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, place.column);
        text->setTextCursor(cursor);
        const QString where = QStringLiteral("block %1 column %2").arg(place.block).arg(place.column);
        QVERIFY2(frame.boldAction()->isChecked() == place.bold, qPrintable(where));
        QVERIFY2(frame.italicAction()->isChecked() == place.italic, qPrintable(where));
        QVERIFY2(frame.strikeOutAction()->isChecked() == place.strike, qPrintable(where));
        QVERIFY2(frame.centerAction()->isChecked() == place.centered, qPrintable(where));
        QVERIFY2(frame.alignLeftAction()->isChecked() == !place.centered, qPrintable(where));
        QVERIFY2(frame.bulletAction()->isChecked() == place.bullet, qPrintable(where));
        if (place.points > 0)
            QCOMPARE(frame.sizeBox()->currentText(), QString::number(place.points));
    }
    // A style chosen on the bar goes to the selection.
    QTextCursor word(text->document()->findBlockByNumber(0));
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    text->setTextCursor(word);
    frame.underlineAction()->trigger();
    QTextCursor inside(text->document()->findBlockByNumber(0));
    inside.movePosition(QTextCursor::NextCharacter);
    QVERIFY(inside.charFormat().fontUnderline());
    frame.resize(560, 260);
    SaveScreenshot(frame, QStringLiteral("rich_text_frame"));
}

void TestRichTextFrame::insertedReportsAndStatusLine()
{
    TFmeEditor frame;
    frame.setContent(QString());
    QCOMPARE(frame.statusText(), QStringLiteral("Line:   1   Col:   1"));
    frame.insertDailyReport();
    QCOMPARE(frame.plainText(), QStringLiteral("[Highlights]\n\n[Lowlights]\n\n[To Do Next]\n"));
    QCOMPARE(frame.statusText(), QStringLiteral("Line:   6   Col:   1        Modified"));
    frame.setContent(QString());
    frame.insertSolutionReport();
    QCOMPARE(frame.plainText(), QStringLiteral("[Reason]\n\n[Result]\n\n[Process Ways]\n\n[Prevent Measurements]\n"));
    frame.setContent(QString());
    frame.insertTimeStamp();
    QVERIFY(!frame.plainText().isEmpty());
    QVERIFY(frame.isModified());
}

void TestRichTextFrame::clickOnAWebAddressOpensIt()
{
    CalendarDatabase db; // its sandbox records what is handed to the desktop
    TFmeEditor frame;
    frame.resize(500, 200);
    frame.setContent(QStringLiteral("Tickets: www.example.org/tickets?id=7. Ask first."));
    frame.show();
    QTextEdit* text = frame.editor();
    QTextCursor onLink(text->document());
    onLink.setPosition(15);
    const QPoint at = text->cursorRect(onLink).center();
    QTest::mouseMove(text->viewport(), at);
    QCOMPARE(text->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("www.example.org/tickets?id=7"));
    QCOMPARE(db.sandbox().recordedShellOpens(), QStringList{"open\thttp://www.example.org/tickets?id=7"});

    // Plain words beside it are text as ever.
    QTextCursor onWord(text->document());
    onWord.setPosition(3);
    const QPoint word = text->cursorRect(onWord).center();
    QTest::mouseMove(text->viewport(), word);
    QCOMPARE(text->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, word);
    QCOMPARE(db.sandbox().recordedShellOpens().size(), 1);
}

QTEST_MAIN(TestRichTextFrame)
#include "tst_rich_text_frame.moc"
