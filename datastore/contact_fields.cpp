/*
 * Maps a contact form's captions for phone, address and e-mail kinds to the names of the fields
 * that store them. Each caption is first reduced to its bare kind by ContactKindOfCaption. The
 * kind is then compared, ignoring case, with a fixed list of kinds, and the first match wins. A
 * caption that matches no kind yields empty field names.
 */
#include "datastore/contact_fields.h"

namespace velmora {

const QList<ContactPhoneKind>& ContactPhoneKinds()
{
    // Built once, on the first call; the kinds are listed alphabetically by caption.
    static const QList<ContactPhoneKind> kinds{
        {QStringLiteral("Assistant"), QStringLiteral("AssistantTelephoneNumber")},
        {QStringLiteral("Business"), QStringLiteral("BusinessTelephoneNumber")},
        {QStringLiteral("Business 2"), QStringLiteral("Business2TelephoneNumber")},
        {QStringLiteral("Business Fax"), QStringLiteral("BusinessFaxNumber")},
        {QStringLiteral("Callback"), QStringLiteral("CallbackTelephoneNumber")},
        {QStringLiteral("Car"), QStringLiteral("CarTelephoneNumber")},
        {QStringLiteral("Company"), QStringLiteral("CompanyMainTelephoneNumber")},
        {QStringLiteral("Home"), QStringLiteral("HomeTelephoneNumber")},
        {QStringLiteral("Home 2"), QStringLiteral("Home2TelephoneNumber")},
        {QStringLiteral("Home Fax"), QStringLiteral("HomeFaxNumber")},
        {QStringLiteral("ISDN"), QStringLiteral("ISDNNumber")},
        {QStringLiteral("Mobile"), QStringLiteral("MobileTelephoneNumber")},
        {QStringLiteral("Other"), QStringLiteral("OtherTelephoneNumber")},
        {QStringLiteral("Other Fax"), QStringLiteral("OtherFaxNumber")},
        {QStringLiteral("Pager"), QStringLiteral("PagerNumber")},
        {QStringLiteral("Primary"), QStringLiteral("PrimaryTelephoneNumber")},
        {QStringLiteral("Radio"), QStringLiteral("RadioTelephoneNumber")},
        {QStringLiteral("Telex"), QStringLiteral("TelexNumber")},
        {QStringLiteral("TTY/TDD"), QStringLiteral("TTYTDDTelephoneNumber")},
    };
    return kinds;
}

QStringList ContactAddressKinds()
{
    return {QStringLiteral("Business"), QStringLiteral("Home"), QStringLiteral("Other")};
}

QStringList ContactEmailKinds()
{
    return {QStringLiteral("E-mail"), QStringLiteral("E-mail 2"), QStringLiteral("E-mail 3")};
}

QString ContactKindOfCaption(const QString& caption)
{
    // For example, "&Home..." becomes "Home". Every ampersand is removed, then a trailing ellipsis
    // is cut, then the surrounding whitespace is trimmed.
    QString kind = caption;
    kind.remove(QLatin1Char('&'));
    if (kind.endsWith(QLatin1String("...")))
        kind.chop(3);
    return kind.trimmed();
}

QString ContactPhoneField(const QString& caption)
{
    const QString kind = ContactKindOfCaption(caption);
    for (const ContactPhoneKind& phone : ContactPhoneKinds()) {
        // The comparison ignores case, so "mobile" finds MobileTelephoneNumber.
        if (phone.caption.compare(kind, Qt::CaseInsensitive) == 0)
            return phone.field;
    }
    return {};
}

ContactAddressFields ContactAddressFieldsOf(const QString& caption)
{
    const QString kind = ContactKindOfCaption(caption);
    for (const QString& place : ContactAddressKinds()) {
        if (place.compare(kind, Qt::CaseInsensitive) != 0)
            continue;
        // For example, "Business" gives "BusinessAddress", then "BusinessAddressStreet",
        // "BusinessAddressCity", and so on for the other parts.
        const QString prefix = place + QStringLiteral("Address");
        // The other address is kept in its parts only.
        return {place == QLatin1String("Other") ? QString() : prefix,
                prefix + QStringLiteral("PostOfficeBox"),
                prefix + QStringLiteral("Street"),
                prefix + QStringLiteral("City"),
                prefix + QStringLiteral("State"),
                prefix + QStringLiteral("PostalCode"),
                prefix + QStringLiteral("Country")};
    }
    // No kind matched, so every field name is empty.
    return {};
}

ContactEmailFields ContactEmailFieldsOf(const QString& caption)
{
    const QString kind = ContactKindOfCaption(caption);
    const QStringList kinds = ContactEmailKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        if (kinds.at(i).compare(kind, Qt::CaseInsensitive) == 0) {
            // The list index starts at 0 but fields are numbered from 1. So "E-mail" gives
            // "Email1Address" and "E-mail 2" gives "Email2DisplayName".
            const QString prefix = QStringLiteral("Email%1").arg(i + 1);
            return {prefix + QStringLiteral("Address"), prefix + QStringLiteral("DisplayName")};
        }
    }
    // An unknown caption gives empty address and display-name fields.
    return {};
}

} // namespace velmora
