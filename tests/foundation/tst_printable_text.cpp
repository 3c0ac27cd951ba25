// Free text made safe for a terminal: every control character and every
// byte that is not UTF-8 escaped, the rest untouched.

#include "foundation/printable_text.h"

#include <QTest>

#include <string>

using velmora::AppendPrintable;
using velmora::LineLayout;

// Registers LineLayout so it can be a column type in the data table.
Q_DECLARE_METATYPE(LineLayout)

class TestPrintableText : public QObject {
    Q_OBJECT

private slots:
    void escapes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<LineLayout>("layout");
        QTest::addColumn<QByteArray>("expected");
        // Escape turns every control into an escape, line breaks included. Keep leaves the CR LF
        // and tab layout alone.
        const LineLayout escape = LineLayout::Escape;
        const LineLayout keep = LineLayout::Keep;
        QTest::addRow("plain text") << QByteArray("Dentist at 10") << escape << QByteArray("Dentist at 10");
        // Valid multi-byte UTF-8 passes through unchanged.
        QTest::addRow("letters beyond ASCII") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x85") << escape
                                              << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x85");
        // A backslash is doubled, so a backslash that was in the input cannot be mistaken for the
        // start of an escape.
        QTest::addRow("backslash doubled") << QByteArray("a\\nb") << escape << QByteArray("a\\\\nb");
        // The explicit length of 9 keeps the NUL byte and the text after it, which a plain char*
        // constructor would stop at.
        QTest::addRow("named controls") << QByteArray("a\tb\nc\rd\0e", 9) << escape << QByteArray("a\\tb\\nc\\rd\\0e");
        QTest::addRow("escape sequence and bell") << QByteArray("\x1b[2J\x07\x7f") << escape
                                                  << QByteArray("\\x1b[2J\\x07\\x7f");
        QTest::addRow("C1 controls") << QByteArray("a\xc2\x9b" "b\xc2\x85" "c\xc2\xa0") << escape
                                     << QByteArray("a\\u009bb\\u0085c\xc2\xa0");
        // The same control as a single byte is not valid UTF-8, so it gets the \x form instead.
        QTest::addRow("a lone C1 byte") << QByteArray("a\x9b" "b") << escape << QByteArray("a\\x9bb");
        // An overlong form, an encoded surrogate and a sequence cut off at the end are all invalid
        // UTF-8, so each of their bytes is escaped on its own.
        QTest::addRow("overlong form") << QByteArray("\xc0\x80") << escape << QByteArray("\\xc0\\x80");
        QTest::addRow("surrogate") << QByteArray("\xed\xa0\x80") << escape << QByteArray("\\xed\\xa0\\x80");
        QTest::addRow("cut sequence at the end") << QByteArray("a\xe2\x82") << escape << QByteArray("a\\xe2\\x82");
        QTest::addRow("layout kept") << QByteArray("Head \r\n\tbody\nnext") << keep
                                     << QByteArray("Head \r\n\tbody\nnext");
        // Keep spares only the line layout: a CR with no LF after it, and ESC, are still escaped.
        QTest::addRow("lone CR escaped though layout kept") << QByteArray("shown\rhidden\x1b[K") << keep
                                                            << QByteArray("shown\\rhidden\\x1b[K");
    }

    void escapes()
    {
        QFETCH(QByteArray, input);
        QFETCH(LineLayout, layout);
        QFETCH(QByteArray, expected);
        // The output starts non-empty to show that AppendPrintable appends rather than replaces.
        std::string out = "kept:";
        AppendPrintable(out, std::string_view(input.constData(), std::size_t(input.size())), layout);
        QCOMPARE(QByteArray::fromStdString(out), "kept:" + expected);
    }
};

QTEST_MAIN(TestPrintableText)
#include "tst_printable_text.moc"
