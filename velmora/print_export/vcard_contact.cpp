/*
 * Converts between a parsed vCard and a contact's map of column values, in both directions.
 * ContactOfVCard walks the card's properties once and puts each into the column it names. A value
 * whose column is taken, or that has no column, goes to an overflow list that ends up in the
 * notes. A card without any name is refused. VCardOfContact writes a 3.0 card from the same kind
 * of map, and both directions use the same phone table, address kinds and extra-column list, so
 * what one writes the other reads back into the same columns.
 */
#include "velmora/print_export/vcard_contact.h"

#include "datastore/contact_fields.h"

#include <QDate>
#include <QRegularExpression>

namespace velmora {

namespace {

// How each phone kind travels. The kinds vCard names itself use its types;
// the others carry an X- type of ours, so they come back to the same kind.
struct PhoneTypes {
    const char* kind;  // the contact editor's caption
    const char* types; // as written, comma-separated
};

// The order here is the order TEL lines are written in, and the last-resort order phoneCandidates
// falls back to.
const QList<PhoneTypes>& phoneTypes()
{
    static const QList<PhoneTypes> table{
        {"Primary", "voice,pref"},
        {"Business", "work,voice"},
        {"Business 2", "work,voice,x-business2"},
        {"Company", "work,x-company"},
        {"Home", "home,voice"},
        {"Home 2", "home,voice,x-home2"},
        {"Mobile", "cell,voice"},
        {"Business Fax", "work,fax"},
        {"Home Fax", "home,fax"},
        {"Other Fax", "fax"},
        {"Pager", "pager"},
        {"Car", "car,voice"},
        {"ISDN", "isdn"},
        {"Assistant", "voice,x-assistant"},
        {"Callback", "voice,x-callback"},
        {"Radio", "voice,x-radio"},
        {"Telex", "x-telex"},
        {"TTY/TDD", "x-ttytdd"},
        {"Other", "voice"},
    };
    return table;
}

QString phoneColumn(const char* kind)
{
    return ContactPhoneField(QLatin1String(kind));
}

// The column a TEL's types choose, then where it goes when that one is
// taken (a second work number, say), best first.
QStringList phoneCandidates(const QStringList& types)
{
    auto has = [&types](const char* type) { return types.contains(QLatin1String(type)); };
    QStringList fields;
    auto add = [&fields](std::initializer_list<const char*> kinds) {
        for (const char* kind : kinds)
            fields << phoneColumn(kind);
    };
    // The tests run from the most specific type to the least, so a marker written alongside a
    // plainer type decides first: work,voice,x-business2 picks Business 2 rather than Business,
    // and home,fax is caught by fax before home. Each row of phoneTypes therefore comes back to
    // its own kind.
    if (has("x-assistant"))
        add({"Assistant"});
    else if (has("x-callback"))
        add({"Callback"});
    else if (has("x-radio"))
        add({"Radio"});
    else if (has("x-telex"))
        add({"Telex"});
    else if (has("x-ttytdd") || has("textphone") || has("tty"))
        add({"TTY/TDD"});
    else if (has("x-business2"))
        add({"Business 2", "Business"});
    else if (has("x-home2"))
        add({"Home 2", "Home"});
    else if (has("x-company") || has("main"))
        add({"Company", "Business"});
    else if (has("fax"))
        has("work") ? add({"Business Fax", "Other Fax"})
                    : has("home") ? add({"Home Fax", "Other Fax"}) : add({"Other Fax", "Business Fax"});
    else if (has("pager"))
        add({"Pager"});
    else if (has("car"))
        add({"Car"});
    else if (has("isdn"))
        add({"ISDN"});
    else if (has("cell") || has("mobile") || has("iphone"))
        add({"Mobile"});
    else if (has("work"))
        add({"Business", "Business 2", "Company"});
    else if (has("home"))
        add({"Home", "Home 2"});
    else if (has("pref"))
        add({"Primary"});
    // After the chosen columns come Other and Primary, then every phone column in table order.
    // Repeats do no harm, because the caller takes the first column not yet set. For example, the
    // first work,voice number goes to Business, the second to Business 2, the third to Company,
    // the fourth to Other, the fifth to Primary and the sixth to Home.
    add({"Other", "Primary"});
    for (const PhoneTypes& phone : phoneTypes())
        fields << phoneColumn(phone.kind);
    return fields;
}

// Index i picks the i-th e-mail kind's address column; the caller keeps i below
// ContactEmailKinds().size().
QString emailColumn(int index)
{
    return ContactEmailFieldsOf(ContactEmailKinds().at(index)).address;
}

// Only Business and Home carry a vCard type; any other kind is written with no TYPE and gets no
// LABEL.
QString addressType(const QString& kind)
{
    return kind == QLatin1String("Business") ? QStringLiteral("work")
           : kind == QLatin1String("Home")   ? QStringLiteral("home")
                                             : QString();
}

// Columns vCard has no property for: they travel as X-VELMORA-<COLUMN>.
const QStringList& extraColumns()
{
    // On writing, each name is upper-cased after the prefix, so FileAs becomes X-VELMORA-FILEAS.
    // Reading compares against that same upper-cased form.
    static const QStringList columns{
        QStringLiteral("FileAs"),           QStringLiteral("LastNameAndFirstName"),
        QStringLiteral("Companies"),        QStringLiteral("OfficeLocation"),
        QStringLiteral("ManagerName"),      QStringLiteral("AssistantName"),
        QStringLiteral("Spouse"),           QStringLiteral("Contacts"),
        QStringLiteral("Email1DisplayName"), QStringLiteral("Email2DisplayName"),
        QStringLiteral("Email3DisplayName"), QStringLiteral("CountryRegion"),
        QStringLiteral("User1"),            QStringLiteral("User2"),
        QStringLiteral("User3"),            QStringLiteral("User4"),
        QStringLiteral("UserCertificate"),  QStringLiteral("YomiCompanyName"),
        QStringLiteral("YomiFirstName"),    QStringLiteral("YomiLastName"),
        QStringLiteral("MailingAddressIndicator"),
    };
    return columns;
}

const QString kExtraPrefix = QStringLiteral("X-VELMORA-");

// Other programs' names for some of them.
QString foreignExtraColumn(const QString& property)
{
    // Exact, case-sensitive matches; an unlisted name gives an empty string, which the caller
    // takes as no column.
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("X-SPOUSE"), QStringLiteral("Spouse")},
        {QStringLiteral("X-MS-SPOUSE"), QStringLiteral("Spouse")},
        {QStringLiteral("X-MANAGER"), QStringLiteral("ManagerName")},
        {QStringLiteral("X-MS-MANAGER"), QStringLiteral("ManagerName")},
        {QStringLiteral("X-ASSISTANT"), QStringLiteral("AssistantName")},
        {QStringLiteral("X-MS-ASSISTANT"), QStringLiteral("AssistantName")},
        {QStringLiteral("X-EVOLUTION-FILE-AS"), QStringLiteral("FileAs")},
        {QStringLiteral("X-FILE-AS"), QStringLiteral("FileAs")},
    };
    for (const auto& [name, column] : names)
        if (name == property)
            return column;
    return {};
}

std::optional<QDate> dateOf(const QString& value)
{
    // Everything from the first T on is dropped, so a date with a time keeps only its date. Both
    // yyyy-MM-dd and yyyyMMdd are accepted; anything else gives nullopt, and the caller then keeps
    // the text in the notes.
    QString text = value.trimmed().section(QLatin1Char('T'), 0, 0);
    for (const char* format : {"yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QByteArray photoOf(const VCardProperty& property)
{
    QString value = property.value.trimmed();
    // An inline data: URI is decoded only when ";base64" appears before the first comma; any other
    // data URI gives nothing.
    if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const int comma = value.indexOf(QLatin1Char(','));
        if (comma < 0 || !value.left(comma).contains(QLatin1String(";base64"), Qt::CaseInsensitive))
            return {};
        return QByteArray::fromBase64(value.mid(comma + 1).toLatin1());
    }
    const QString encoding = property.parameter(QStringLiteral("ENCODING")).toUpper();
    // Inline bytes marked ENCODING=b or BASE64 are decoded after any spaces inside the value are
    // taken out.
    if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64"))
        return QByteArray::fromBase64(value.remove(QLatin1Char(' ')).toLatin1());
    return {}; // a link to elsewhere: nothing of it is in the file
}

QString imageType(const QByteArray& bytes)
{
    // Only PNG and GIF are recognised by their leading bytes; anything else is labelled JPEG.
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("GIF");
    return QStringLiteral("JPEG");
}

// Builds up to three lines: the street, then city, state and postal code on one line, then the
// country. simplified() closes the gaps that empty parts leave, so with no state the middle line
// is the city and the code with a single space between them.
QString composedAddress(const QVariantMap& fields, const ContactAddressFields& address)
{
    auto part = [&](const QString& column) { return fields.value(column).toString().trimmed(); };
    QStringList lines;
    if (!part(address.street).isEmpty())
        lines << part(address.street);
    const QString place =
        QStringList{part(address.city), part(address.state), part(address.postalCode)}.join(QLatin1Char(' ')).simplified();
    if (!place.isEmpty())
        lines << place;
    if (!part(address.country).isEmpty())
        lines << part(address.country);
    return lines.join(QStringLiteral("\r\n"));
}

// Whitespace-only text is not inserted, so the column stays absent and the free-column tests,
// which check for the key, can still give it to a later property.
void putText(QVariantMap& fields, const QString& column, const QString& text)
{
    if (!text.trimmed().isEmpty())
        fields.insert(column, text);
}

// Texts kept in a memo use the line ends the program writes.
QString withCrLf(QString text)
{
    // Turning CRLF into LF first keeps existing CRLF from being doubled: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString text(const QVariantMap& fields, const QString& column)
{
    return fields.value(column).toString();
}

} // namespace

// Phones, e-mails, addresses and the web page keep the first value and send later ones to the
// overflow. For the other properties, a later value with text replaces the earlier one, except
// NOTE and CATEGORIES, which accumulate.
std::optional<VCardContact> ContactOfVCard(const VCard& card, QString* skipReason)
{
    VCardContact contact;
    QVariantMap& fields = contact.fields;
    QStringList overflow; // what found no column of its own, kept in the notes
    int emails = 0;
    QString body;
    QStringList categories;
    for (const VCardProperty& property : card.properties) {
        const QString& name = property.name;
        if (name == QLatin1String("N")) {
            const QStringList parts = SplitVCardValue(property.value, QLatin1Char(';'));
            const QStringList columns{QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                      QStringLiteral("MiddleName"), QStringLiteral("Title"), QStringLiteral("Suffix")};
            // The N parts run family, given, additional, prefix, suffix; commas between several
            // values in one part become spaces, so "A,B" in the given part is stored as "A B".
            for (int i = 0; i < columns.size() && i < parts.size(); ++i)
                putText(fields, columns[i], QString(parts[i]).replace(QLatin1Char(','), QLatin1Char(' ')).trimmed());
        } else if (name == QLatin1String("FN")) {
            putText(fields, QStringLiteral("FullName"), UnescapeVCardText(property.value).trimmed());
        } else if (name == QLatin1String("ORG")) {
            const QStringList parts = SplitVCardValue(property.value, QLatin1Char(';'));
            putText(fields, QStringLiteral("CompanyName"), parts.value(0).trimmed());
            // The first ORG unit is the company; all further units are joined with ", " into
            // Department.
            putText(fields, QStringLiteral("Department"), parts.mid(1).join(QStringLiteral(", ")).trimmed());
        } else if (name == QLatin1String("TITLE")) {
            putText(fields, QStringLiteral("JobTitle"), UnescapeVCardText(property.value));
        } else if (name == QLatin1String("ROLE")) {
            putText(fields, QStringLiteral("Profession"), UnescapeVCardText(property.value));
        } else if (name == QLatin1String("NICKNAME")) {
            putText(fields, QStringLiteral("Nickname"), SplitVCardValue(property.value, QLatin1Char(',')).join(QStringLiteral(", ")));
        } else if (name == QLatin1String("BDAY") || name == QLatin1String("ANNIVERSARY")
                   || name == QLatin1String("X-ANNIVERSARY")) {
            const QString column = name == QLatin1String("BDAY") ? QStringLiteral("Birthday") : QStringLiteral("Anniversary");
            // A date that dateOf cannot read is kept in the notes, as "Birthday: text" or
            // "Anniversary: text", rather than lost.
            if (const std::optional<QDate> date = dateOf(property.value))
                fields.insert(column, *date);
            else
                overflow << QStringLiteral("%1: %2").arg(column, property.value.trimmed());
        } else if (name == QLatin1String("NOTE")) {
            const QString note = UnescapeVCardText(property.value);
            // Several NOTE properties are joined with a newline; withCrLf turns that into CRLF at
            // the end.
            body = body.isEmpty() ? note : body + QLatin1Char('\n') + note;
        } else if (name == QLatin1String("CATEGORIES")) {
            for (const QString& category : SplitVCardValue(property.value, QLatin1Char(',')))
                if (!category.trimmed().isEmpty())
                    categories << category.trimmed();
        } else if (name == QLatin1String("URL")) {
            if (!fields.contains(QStringLiteral("WebPage")))
                putText(fields, QStringLiteral("WebPage"), UnescapeVCardText(property.value).trimmed());
            else
                overflow << QStringLiteral("Web page: %1").arg(UnescapeVCardText(property.value).trimmed());
        } else if (name == QLatin1String("PHOTO")) {
            const QByteArray photo = photoOf(property);
            if (!photo.isEmpty())
                fields.insert(QStringLiteral("Icon"), photo);
        } else if (name == QLatin1String("UID")) {
            contact.uid = UnescapeVCardText(property.value).trimmed();
        } else if (name == QLatin1String("CLASS")) {
            const QString access = property.value.trimmed().toUpper();
            // PRIVATE and CONFIDENTIAL both set Private to 1; any other class, PUBLIC included,
            // sets it to 0.
            fields.insert(QStringLiteral("Private"), access == QLatin1String("PRIVATE") || access == QLatin1String("CONFIDENTIAL") ? 1 : 0);
        } else if (name == QLatin1String("TEL")) {
            QString number = UnescapeVCardText(property.value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4); // a 4.0 number given as a URI
            if (number.isEmpty())
                continue;
            const QStringList candidates = phoneCandidates(property.types);
            const auto free = std::find_if(candidates.begin(), candidates.end(),
                                           [&fields](const QString& field) { return !fields.contains(field); });
            // A column counts as free only when fields has no entry for it yet; when every
            // candidate is taken, the number goes to the notes.
            if (free != candidates.end())
                fields.insert(*free, number);
            else
                overflow << QStringLiteral("Phone: %1").arg(number);
        } else if (name == QLatin1String("EMAIL")) {
            const QString address = UnescapeVCardText(property.value).trimmed();
            if (address.isEmpty())
                continue;
            // The n-th non-empty address goes to the n-th e-mail kind whatever its TYPE says;
            // addresses past the last kind go to the notes.
            if (emails < ContactEmailKinds().size())
                fields.insert(emailColumn(emails++), address);
            else
                overflow << QStringLiteral("E-mail: %1").arg(address);
        } else if (name == QLatin1String("ADR")) {
            // The kind the TYPE picks is moved to the front and the rest keep their order behind
            // it: work leaves index 0 first, home brings index 1 forward, and any other type
            // brings index 2.
            QStringList kinds = ContactAddressKinds();
            if (property.hasType(QStringLiteral("work")))
                kinds.move(0, 0);
            else if (property.hasType(QStringLiteral("home")))
                kinds.move(1, 0);
            else
                kinds.move(2, 0);
            // A kind counts as free only when none of its part columns is set, so a second address
            // of the same type goes to the next free kind. Past the last kind, it is written to
            // the notes as one line.
            const auto free = std::find_if(kinds.begin(), kinds.end(), [&fields](const QString& kind) {
                for (const QString& part : ContactAddressFieldsOf(kind).parts())
                    if (fields.contains(part))
                        return false;
                return true;
            });
            const QStringList parts = SplitVCardValue(property.value, QLatin1Char(';'));
            if (free == kinds.end()) {
                overflow << QStringLiteral("Address: %1").arg(parts.join(QLatin1Char(' ')).simplified());
                continue;
            }
            const ContactAddressFields address = ContactAddressFieldsOf(*free);
            // ADR parts run post-office box, extended address, street, locality, region, postal
            // code and country. The extended address and the street become lines of the one street
            // column.
            QStringList street;
            for (const QString& line : {parts.value(1), parts.value(2)})
                if (!line.trimmed().isEmpty())
                    street << withCrLf(line.trimmed());
            putText(fields, address.postOfficeBox, parts.value(0).trimmed());
            putText(fields, address.street, street.join(QStringLiteral("\r\n")));
            putText(fields, address.city, parts.value(3).trimmed());
            putText(fields, address.state, parts.value(4).trimmed());
            putText(fields, address.postalCode, parts.value(5).trimmed());
            putText(fields, address.country, parts.value(6).trimmed());
        } else if (name == QLatin1String("LABEL")) {
            // A LABEL without a home type goes to the Business address. It fills the whole-address
            // column, which the composing step after the loop then leaves alone.
            const QString kind = property.hasType(QStringLiteral("home")) ? QStringLiteral("Home") : QStringLiteral("Business");
            putText(fields, ContactAddressFieldsOf(kind).whole, withCrLf(UnescapeVCardText(property.value).trimmed()));
        } else if (name.startsWith(kExtraPrefix) || !foreignExtraColumn(name).isEmpty()) {
            // A name from another program gives its column at once. An X-VELMORA- name is matched
            // against the upper-cased extra columns; one that matches none leaves the column empty
            // and is dropped.
            QString column = foreignExtraColumn(name);
            for (const QString& extra : extraColumns())
                if (kExtraPrefix + extra.toUpper() == name)
                    column = extra;
            // MailingAddressIndicator is a flag: any non-zero integer stores 1, anything else
            // stores 0.
            if (column == QLatin1String("MailingAddressIndicator"))
                fields.insert(column, property.value.trimmed().toInt() != 0 ? 1 : 0);
            else if (!column.isEmpty())
                putText(fields, column, withCrLf(UnescapeVCardText(property.value)));
        }
        // Any other property (VERSION, PRODID, REV, KEY, ...) has no column.
    }

    const QString first = text(fields, QStringLiteral("FirstName"));
    const QString last = text(fields, QStringLiteral("LastName"));
    QString fullName = text(fields, QStringLiteral("FullName"));
    // FN wins for the full name; without it, first and last name from N make one, so first A and
    // last B give "A B". With neither, the card is refused, and skipReason, when given, names the
    // card's line.
    if (fullName.isEmpty())
        fullName = QStringList{first, last}.join(QLatin1Char(' ')).trimmed();
    if (fullName.isEmpty()) {
        if (skipReason)
            *skipReason = QStringLiteral("The card on line %1 has no name (FN or N); give it one to import it.")
                              .arg(card.line);
        return std::nullopt;
    }
    fields.insert(QStringLiteral("FullName"), fullName);
    // An empty FileAs takes the full name, so every contact returned has both set.
    if (text(fields, QStringLiteral("FileAs")).isEmpty())
        fields.insert(QStringLiteral("FileAs"), fullName);
    // Each kind with a whole-address column that no LABEL filled gets one composed from its parts;
    // an empty result is skipped by putText.
    for (const QString& kind : ContactAddressKinds()) {
        const ContactAddressFields address = ContactAddressFieldsOf(kind);
        if (!address.whole.isEmpty() && !fields.contains(address.whole))
            putText(fields, address.whole, composedAddress(fields, address));
    }
    // Overflow lines come after any NOTE text, one per line.
    if (!overflow.isEmpty())
        body = body.isEmpty() ? overflow.join(QLatin1Char('\n')) : body + QLatin1Char('\n') + overflow.join(QLatin1Char('\n'));
    putText(fields, QStringLiteral("Body"), withCrLf(body));
    if (!categories.isEmpty())
        fields.insert(QStringLiteral("Categories"), categories.join(QStringLiteral(", ")));
    return contact;
}

// N, FN and UID are written even when empty; every other property appears only when its column has
// non-blank text. FN falls back to FileAs when FullName is blank. Every line goes through
// FoldVCardLine.
QByteArray VCardOfContact(const QVariantMap& fields, const QString& uid)
{
    QByteArray card;
    auto line = [&card](const QString& content) { card += FoldVCardLine(content); };
    auto escaped = [&fields](const QString& column) { return EscapeVCardText(fields.value(column).toString()); };
    auto has = [&fields](const QString& column) { return !fields.value(column).toString().trimmed().isEmpty(); };

    line(QStringLiteral("BEGIN:VCARD"));
    line(QStringLiteral("VERSION:3.0"));
    line(QStringLiteral("PRODID:-//Velmora//Velmora Center//EN"));
    line(QStringLiteral("N:%1;%2;%3;%4;%5")
             .arg(escaped(QStringLiteral("LastName")), escaped(QStringLiteral("FirstName")),
                  escaped(QStringLiteral("MiddleName")), escaped(QStringLiteral("Title")),
                  escaped(QStringLiteral("Suffix"))));
    QString fullName = fields.value(QStringLiteral("FullName")).toString();
    if (fullName.trimmed().isEmpty())
        fullName = fields.value(QStringLiteral("FileAs")).toString();
    line(QStringLiteral("FN:") + EscapeVCardText(fullName));
    if (has(QStringLiteral("Nickname")))
        line(QStringLiteral("NICKNAME:") + escaped(QStringLiteral("Nickname")));
    if (has(QStringLiteral("CompanyName")) || has(QStringLiteral("Department")))
        line(QStringLiteral("ORG:%1;%2").arg(escaped(QStringLiteral("CompanyName")), escaped(QStringLiteral("Department"))));
    if (has(QStringLiteral("JobTitle")))
        line(QStringLiteral("TITLE:") + escaped(QStringLiteral("JobTitle")));
    if (has(QStringLiteral("Profession")))
        line(QStringLiteral("ROLE:") + escaped(QStringLiteral("Profession")));
    for (const PhoneTypes& phone : phoneTypes()) {
        const QString column = phoneColumn(phone.kind);
        if (has(column))
            line(QStringLiteral("TEL;TYPE=%1:%2").arg(QLatin1String(phone.types), escaped(column)));
    }
    // Only the first e-mail column gets pref. EMAIL lines follow the column order, and reading
    // relies on that order to put each address back in its column.
    for (int i = 0; i < ContactEmailKinds().size(); ++i) {
        const QString column = emailColumn(i);
        if (has(column))
            line(QStringLiteral("EMAIL;TYPE=internet%1:%2").arg(i == 0 ? QStringLiteral(",pref") : QString(), escaped(column)));
    }
    for (const QString& kind : ContactAddressKinds()) {
        const ContactAddressFields address = ContactAddressFieldsOf(kind);
        QStringList parts;
        bool any = false;
        // One ADR field is written per part column in parts() order, plus an empty extended
        // address right after the post-office box. An address whose parts are all blank writes
        // neither ADR nor LABEL.
        for (const QString& part : address.parts()) {
            parts << escaped(part);
            any = any || has(part);
            if (part == address.postOfficeBox)
                parts << QString(); // the extended address: ours is in the street
        }
        if (!any)
            continue;
        const QString type = addressType(kind);
        line(QStringLiteral("ADR%1:%2").arg(type.isEmpty() ? QString() : QStringLiteral(";TYPE=") + type, parts.join(QLatin1Char(';'))));
        // LABEL goes only with Business and Home, the kinds for which addressType gives a type.
        if (!type.isEmpty() && has(address.whole))
            line(QStringLiteral("LABEL;TYPE=%1:%2").arg(type, escaped(address.whole)));
    }
    if (has(QStringLiteral("WebPage")))
        line(QStringLiteral("URL:") + escaped(QStringLiteral("WebPage")));
    const QDate birthday = fields.value(QStringLiteral("Birthday")).toDate();
    // Dates are written as yyyy-MM-dd, a form dateOf reads back; a missing or invalid date writes
    // nothing.
    if (birthday.isValid())
        line(QStringLiteral("BDAY:") + birthday.toString(Qt::ISODate));
    const QDate anniversary = fields.value(QStringLiteral("Anniversary")).toDate();
    if (anniversary.isValid())
        line(QStringLiteral("X-ANNIVERSARY:") + anniversary.toString(Qt::ISODate));
    if (has(QStringLiteral("Categories"))) {
        QStringList categories;
        // Categories are stored as one comma-separated text and written as separate escaped
        // values, with blank ones dropped.
        for (const QString& category : fields.value(QStringLiteral("Categories")).toString().split(QLatin1Char(',')))
            if (!category.trimmed().isEmpty())
                categories << EscapeVCardText(category.trimmed());
        line(QStringLiteral("CATEGORIES:") + categories.join(QLatin1Char(',')));
    }
    if (has(QStringLiteral("Body")))
        line(QStringLiteral("NOTE:") + escaped(QStringLiteral("Body")));
    if (fields.value(QStringLiteral("Private")).toInt() != 0)
        line(QStringLiteral("CLASS:PRIVATE"));
    // Extra columns go out under the X-VELMORA- prefix with the name upper-cased, the form reading
    // matches. The flag column is written only when set, and then as 1.
    for (const QString& column : extraColumns()) {
        if (column == QLatin1String("MailingAddressIndicator")) {
            if (fields.value(column).toInt() != 0)
                line(kExtraPrefix + column.toUpper() + QStringLiteral(":1"));
        } else if (has(column)) {
            line(kExtraPrefix + column.toUpper() + QLatin1Char(':') + escaped(column));
        }
    }
    // The photo goes inline as base64 with a type taken from its first bytes, the ENCODING=b form
    // photoOf reads back.
    const QByteArray photo = fields.value(QStringLiteral("Icon")).toByteArray();
    if (!photo.isEmpty())
        line(QStringLiteral("PHOTO;ENCODING=b;TYPE=%1:%2").arg(imageType(photo), QString::fromLatin1(photo.toBase64())));
    line(QStringLiteral("UID:") + EscapeVCardText(uid));
    line(QStringLiteral("END:VCARD"));
    return card;
}

// Gathers the column names the two conversions read or write: the fixed ones, each address kind's
// whole-address column, the phone columns of ContactPhoneKinds, the e-mail address columns, each
// kind's part columns and the extra columns.
QStringList VCardContactColumns()
{
    QStringList columns{QStringLiteral("FirstName"),  QStringLiteral("MiddleName"), QStringLiteral("LastName"),
                        QStringLiteral("Title"),      QStringLiteral("Suffix"),     QStringLiteral("FullName"),
                        QStringLiteral("Nickname"),   QStringLiteral("CompanyName"), QStringLiteral("Department"),
                        QStringLiteral("JobTitle"),   QStringLiteral("Profession"), QStringLiteral("Birthday"),
                        QStringLiteral("Anniversary"), QStringLiteral("WebPage"),   QStringLiteral("Body"),
                        QStringLiteral("Categories"), QStringLiteral("Private"),    QStringLiteral("Icon")};
    for (const QString& kind : ContactAddressKinds())
        if (const QString whole = ContactAddressFieldsOf(kind).whole; !whole.isEmpty())
            columns << whole;
    for (const ContactPhoneKind& phone : ContactPhoneKinds())
        columns << phone.field;
    for (int i = 0; i < ContactEmailKinds().size(); ++i)
        columns << emailColumn(i);
    for (const QString& kind : ContactAddressKinds())
        columns << ContactAddressFieldsOf(kind).parts();
    columns << extraColumns();
    return columns;
}

} // namespace velmora
