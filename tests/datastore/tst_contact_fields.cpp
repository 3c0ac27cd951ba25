// The contact's switchable fields: every kind reaches a column the Contacts
// table really has, no two kinds share one, and a caption as a button shows
// it ("&Business Fax...") finds its kind.

#include "datastore/contact_fields.h"
#include "datastore/database_schema.h"
#include "tests/datastore/database_probe.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

class TestContactFields : public QObject {
    Q_OBJECT
private slots:
    void everyKindNamesItsOwnContactsColumns();
    void captionsFindTheirKind_data();
    void captionsFindTheirKind();
};

void TestContactFields::everyKindNamesItsOwnContactsColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.mdb"));
    createDatabase(path);
    QSet<QString> columns;
    {
        test::DatabaseProbe probe(path);
        for (const QVariantList& row : probe.rows(QStringLiteral("SELECT name FROM pragma_table_info('Contacts')")))
            columns << row.value(0).toString();
    }
    QVERIFY(!columns.isEmpty());

    QStringList named;
    // Exactly 19 phone kinds, 3 address kinds and 3 e-mail kinds are expected.
    QCOMPARE(ContactPhoneKinds().size(), 19);
    for (const ContactPhoneKind& phone : ContactPhoneKinds())
        named << phone.field;
    QCOMPARE(ContactAddressKinds().size(), 3);
    for (const QString& kind : ContactAddressKinds()) {
        const ContactAddressFields address = ContactAddressFieldsOf(kind);
        // An address contributes its part columns and, when it has one, its whole-address column.
        named << address.parts();
        if (!address.whole.isEmpty())
            named << address.whole;
    }
    QCOMPARE(ContactEmailKinds().size(), 3);
    for (const QString& kind : ContactEmailKinds())
        named << ContactEmailFieldsOf(kind).address << ContactEmailFieldsOf(kind).displayName;

    for (const QString& column : named)
        QVERIFY2(columns.contains(column), qPrintable(column + QStringLiteral(" is no Contacts column")));
    // Equal sizes of the set and the list mean no column is named twice.
    QCOMPARE(QSet<QString>(named.begin(), named.end()).size(), named.size());
}

void TestContactFields::captionsFindTheirKind_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("email");
    // An ampersand, a trailing ellipsis, case and surrounding blanks do not affect the match; an
    // empty expected value means the caption is no kind of that sort.
    QTest::addRow("button caption") << "&Business Fax..." << "BusinessFaxNumber" << "" << "";
    QTest::addRow("other case and blanks") << " tty/tdd " << "TTYTDDTelephoneNumber" << "" << "";
    // "Home" is both a phone kind and an address kind, so both lookups succeed.
    QTest::addRow("phone and address kind alike") << "Home..." << "HomeTelephoneNumber" << "HomeAddressStreet" << "";
    QTest::addRow("other address") << "Other" << "OtherTelephoneNumber" << "OtherAddressStreet" << "";
    QTest::addRow("third e-mail") << "E-mail 3..." << "" << "" << "Email3Address";
    // "Business 3" matches no kind, so all three lookups return empty strings.
    QTest::addRow("no kind") << "Business 3" << "" << "" << "";
}

void TestContactFields::captionsFindTheirKind()
{
    QFETCH(QString, caption);
    QFETCH(QString, phone);
    QFETCH(QString, street);
    QFETCH(QString, email);
    QCOMPARE(ContactPhoneField(caption), phone);
    QCOMPARE(ContactAddressFieldsOf(caption).street, street);
    QCOMPARE(ContactEmailFieldsOf(caption).address, email);
}

QTEST_GUILESS_MAIN(TestContactFields)
#include "tst_contact_fields.moc"
