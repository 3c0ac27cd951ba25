// The "Edit Label" dialog, offscreen, over a real settings store: the names
// it shows, the colours of its rows, and what OK writes and reloads.

#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "tests/support/sandbox.h"
#include "velmora/lists/frm_edit_label.h"
#include "velmora/shell/calendar_labels.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;

namespace {

// Settings key that holds the label names, one value per label.
const QString kLabelKey = QLatin1String(kProductRootKey) + QStringLiteral("\\Calendar Label");

} // namespace

class TestFrmEditLabel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutKeyShowsDefaultsAndOkCreatesIt();
    void showsStoredNamesAndWritesEdits();
    void cancelWritesNothing();
    void rowsTakeTheLabelsColours();

private:
    std::unique_ptr<test::Sandbox> m_sandbox;
};

void TestFrmEditLabel::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
}

void TestFrmEditLabel::cleanup()
{
    m_sandbox.reset();
}

void TestFrmEditLabel::withoutKeyShowsDefaultsAndOkCreatesIt()
{
    int reloads = 0;
    // The callback counts how often the dialog asks for a reload. With no key stored, the boxes
    // show the default names.
    TFrmEditLabel dialog(defaultCalendarLabelColors(), [&] { ++reloads; });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Label"));
    for (int i = 0; i < kCalendarLabelCount; ++i)
        QCOMPARE(dialog.nameBox(i)->text(), defaultCalendarLabels().at(i));
    dialog.show();
    // OK writes every name under its value name, which creates the key, and asks for exactly one
    // reload.
    dialog.okButton()->click();

    QCOMPARE(reloads, 1);
    platform::SettingsStore store(m_sandbox->settingsStorePath());
    for (int i = 0; i < kCalendarLabelCount; ++i)
        QCOMPARE(store.readText(kLabelKey, calendarLabelValueNames().at(i)), defaultCalendarLabels().at(i));
}

void TestFrmEditLabel::showsStoredNamesAndWritesEdits()
{
    QStringList names = defaultCalendarLabels();
    // Label 8 gets a stored name before the dialog is built, so its box must show that name.
    names[8] = QStringLiteral("Wedding day");
    QVERIFY(WriteCalendarLabels(names));

    TFrmEditLabel dialog(defaultCalendarLabelColors());
    QCOMPARE(dialog.nameBox(8)->text(), QStringLiteral("Wedding day"));
    dialog.show();
    dialog.nameBox(0)->setText(QStringLiteral("Critical"));
    // Enter in a name box accepts the dialog and writes the edit.
    QTest::keyClick(dialog.nameBox(0), Qt::Key_Return); // OK is the default button
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    names[0] = QStringLiteral("Critical");
    // The stored list must equal the earlier one with only label 0 changed.
    QCOMPARE(ReadCalendarLabels(), names);
}

void TestFrmEditLabel::cancelWritesNothing()
{
    int reloads = 0;
    TFrmEditLabel dialog(defaultCalendarLabelColors(), [&] { ++reloads; });
    dialog.show();
    dialog.nameBox(3)->setText(QStringLiteral("Holiday"));
    // Escape discards the edit: no reload is asked for and the key is never created.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(reloads, 0);
    QVERIFY(!platform::SettingsStore(m_sandbox->settingsStorePath()).keyExists(kLabelKey));
}

void TestFrmEditLabel::rowsTakeTheLabelsColours()
{
    const QList<QColor> colors = defaultCalendarLabelColors();
    QCOMPARE(colors.size(), kCalendarLabelCount);
    TFrmEditLabel dialog(colors);
    dialog.show();
    for (int i = 0; i < kCalendarLabelCount; ++i) {
        // Each name box is grabbed as an image. The pixel 4 pixels in from its right edge, at mid
        // height, must have the label's colour.
        const QImage row = dialog.nameBox(i)->grab().toImage();
        QCOMPARE(row.pixelColor(row.width() - 4, row.height() / 2).name(), colors.at(i).name());
    }
}

QTEST_MAIN(TestFrmEditLabel)
#include "tst_frm_edit_label.moc"
