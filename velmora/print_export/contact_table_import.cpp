/*
 * Imports contacts from a comma- or tab-separated file. ReadContactTable decodes the file and
 * splits it into a header row and data rows. ContactImportFields lists the Contacts columns that
 * may be filled, and DefaultContactMapping pairs each header with one of them. ImportContactTable
 * then writes each row through the qryContacts dataset inside one transaction, matching existing
 * contacts by FileAs and first e-mail address; a failure or a cancel rolls back every row.
 */
#include "velmora/print_export/contact_table_import.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/field.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "platform/exception.h"
#include "velmora/print_export/delimited_text.h"
#include "velmora/shell/dm_velmora.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace velmora {

namespace {

// Keeps only letters and digits, lower-cased, so "E-mail 2 Address" and "Email2Address" both give
// "email2address".
QString normalized(const QString& name)
{
    QString key;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            key += c.toLower();
    return key;
}

// Header names other programs write, normalized, and the field each fills.
const QHash<QString, QString>& commonNames()
{
    // Built once; the keys go through normalized, so case, spaces and punctuation in a header do
    // not matter.
    static const QHash<QString, QString> names = [] {
        const QList<std::pair<const char*, const char*>> pairs = {
            {"Name", "FullName"},
            {"Display Name", "FullName"},
            {"Given Name", "FirstName"},
            {"Additional Name", "MiddleName"},
            {"Family Name", "LastName"},
            {"Surname", "LastName"},
            {"Name Prefix", "Title"},
            {"Name Suffix", "Suffix"},
            {"Company", "CompanyName"},
            {"Organization", "CompanyName"},
            {"Organization 1 - Name", "CompanyName"},
            {"E-mail", "Email1Address"},
            {"Email", "Email1Address"},
            {"E-mail Address", "Email1Address"},
            {"Email Address", "Email1Address"},
            {"E-mail 1 - Value", "Email1Address"},
            {"Primary Email", "Email1Address"},
            {"E-mail Display Name", "Email1DisplayName"},
            {"E-mail 2 Address", "Email2Address"},
            {"E-mail 2 - Value", "Email2Address"},
            {"Secondary Email", "Email2Address"},
            {"E-mail 2 Display Name", "Email2DisplayName"},
            {"E-mail 3 Address", "Email3Address"},
            {"E-mail 3 Display Name", "Email3DisplayName"},
            {"Business Phone", "BusinessTelephoneNumber"},
            {"Work Phone", "BusinessTelephoneNumber"},
            {"Business Phone 2", "Business2TelephoneNumber"},
            {"Business Fax", "BusinessFaxNumber"},
            {"Home Phone", "HomeTelephoneNumber"},
            {"Home Phone 2", "Home2TelephoneNumber"},
            {"Home Fax", "HomeFaxNumber"},
            {"Mobile Phone", "MobileTelephoneNumber"},
            {"Mobile", "MobileTelephoneNumber"},
            {"Cell Phone", "MobileTelephoneNumber"},
            {"Car Phone", "CarTelephoneNumber"},
            {"Pager", "PagerNumber"},
            {"Other Phone", "OtherTelephoneNumber"},
            {"Other Fax", "OtherFaxNumber"},
            {"Primary Phone", "PrimaryTelephoneNumber"},
            {"Radio Phone", "RadioTelephoneNumber"},
            {"Telex", "TelexNumber"},
            {"ISDN", "ISDNNumber"},
            {"Assistant's Phone", "AssistantTelephoneNumber"},
            {"Callback", "CallbackTelephoneNumber"},
            {"Company Main Phone", "CompanyMainTelephoneNumber"},
            {"TTY/TDD Phone", "TTYTDDTelephoneNumber"},
            {"Business Street", "BusinessAddressStreet"},
            {"Business City", "BusinessAddressCity"},
            {"Business State", "BusinessAddressState"},
            {"Business Postal Code", "BusinessAddressPostalCode"},
            {"Business Country/Region", "BusinessAddressCountry"},
            {"Business Country", "BusinessAddressCountry"},
            {"Business PO Box", "BusinessAddressPostOfficeBox"},
            {"Home Street", "HomeAddressStreet"},
            {"Home City", "HomeAddressCity"},
            {"Home State", "HomeAddressState"},
            {"Home Postal Code", "HomeAddressPostalCode"},
            {"Home Country/Region", "HomeAddressCountry"},
            {"Home Country", "HomeAddressCountry"},
            {"Home PO Box", "HomeAddressPostOfficeBox"},
            {"Other Street", "OtherAddressStreet"},
            {"Other City", "OtherAddressCity"},
            {"Other State", "OtherAddressState"},
            {"Other Postal Code", "OtherAddressPostalCode"},
            {"Other Country/Region", "OtherAddressCountry"},
            {"Other Country", "OtherAddressCountry"},
            {"Web Page", "WebPage"},
            {"Website", "WebPage"},
            {"Notes", "Body"},
            {"Note", "Body"},
            {"Manager's Name", "ManagerName"},
            {"Assistant's Name", "AssistantName"},
            {"File As", "FileAs"},
        };
        QHash<QString, QString> map;
        for (const auto& [header, field] : pairs)
            map.insert(normalized(QLatin1String(header)), QLatin1String(field));
        return map;
    }();
    return names;
}

// Columns taken out of the field list, so no mapping can fill them.
const QStringList kNotImported = {QStringLiteral("ContactID"), QStringLiteral("Icon"), QStringLiteral("TimeModified"),
                                  QStringLiteral("LinkInfo")};

bool isDateField(const QString& field)
{
    return field == QLatin1String("Birthday") || field == QLatin1String("Anniversary");
}

// The formats are tried in order, so "3/4/2020" matches M/d/yyyy and is read as March 4; a value
// that matches none of them makes its row skipped.
std::optional<DateTime> dateOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                  QStringLiteral("M/d/yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDateTime moment = QDateTime::fromString(trimmed, format);
        if (moment.isValid())
            return DateTime::fromDate(moment.date());
    }
    return std::nullopt;
}

// The FileAs the contact editor would propose: "Last, First", else the
// full name, the company or the e-mail address.
QString fileAsOf(const QHash<QString, QString>& values)
{
    // A FileAs column given in the file wins; otherwise First "Jan" and Last "Berg" give "Berg,
    // Jan".
    const QString given = values.value(QStringLiteral("FileAs")).trimmed();
    if (!given.isEmpty())
        return given;
    const QString first = values.value(QStringLiteral("FirstName")).trimmed();
    const QString last = values.value(QStringLiteral("LastName")).trimmed();
    if (!last.isEmpty() && !first.isEmpty())
        return last + QStringLiteral(", ") + first;
    // With only one of the two names, or neither, the first non-blank of these fields is used; an
    // empty result makes the row skipped.
    for (const char* field : {"LastName", "FirstName", "FullName", "CompanyName", "Email1Address"}) {
        const QString value = values.value(QLatin1String(field)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

ContactTable ReadContactTable(const QString& path)
{
    ContactTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = QStringLiteral("%1 could not be read (%2); check the name and that you may read it")
                          .arg(path, file.errorString());
        return table;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Windows-1252, or as Latin-1 when that codec is
    // unavailable.
    if (utf8.hasError()) {
        QStringDecoder windows("windows-1252");
        text = windows.isValid() ? windows.decode(bytes) : QString::fromLatin1(bytes);
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // Tab-separated for .tsv and .tab, or when the first line has a tab and the file is .txt or
    // that line has no comma: a .csv whose header is "Name\tEmail" is read as tab-separated.
    const bool tabs = suffix == QLatin1String("tsv") || suffix == QLatin1String("tab")
        || (firstLine.contains(QLatin1Char('\t')) && (suffix == QLatin1String("txt") || !firstLine.contains(QLatin1Char(','))));
    const DelimitedRecords records = ParseDelimitedText(text, tabs ? QLatin1Char('\t') : QLatin1Char(','));
    if (!records.error.isEmpty()) {
        table.error = records.error;
        table.errorLine = records.errorLine;
        return table;
    }
    if (records.records.isEmpty()) {
        table.error = QStringLiteral("the file is empty; it needs a header row naming its columns");
        table.errorLine = 1;
        return table;
    }
    table.headers = records.records.first();
    for (QString& header : table.headers)
        header = header.trimmed();
    table.rows = records.records.mid(1);
    return table;
}

QStringList ContactImportFields(DbConnection& db)
{
    QStringList fields = db.columnNames(QStringLiteral("Contacts"));
    for (const QString& field : kNotImported)
        fields.removeAll(field);
    return fields;
}

ContactColumnMapping DefaultContactMapping(const QStringList& headers, const QStringList& fields)
{
    ContactColumnMapping mapping;
    mapping.headers = headers;
    QHash<QString, QString> ownNames;
    for (const QString& field : fields)
        ownNames.insert(normalized(field), field);
    // One entry for each header, in order. A field name of our own, matched by its normalized
    // form, wins over the common names, and an empty entry leaves the column unmapped.
    for (const QString& header : headers) {
        const QString key = normalized(header);
        QString field = ownNames.value(key);
        if (field.isEmpty())
            field = commonNames().value(key);
        // Of two headers naming the same field, the earlier one keeps it.
        if (!field.isEmpty() && mapping.fields.contains(field))
            field.clear(); // a field is filled from one column only
        mapping.fields << field;
    }
    return mapping;
}

ImportReport ImportContactTable(TDMVelmora& dm, const QString& path, const ContactColumnMapping& mapping,
                                const ImportProgress& progress)
{
    ImportReport report;
    DbConnection* db = dm.ADOConnectionVelmora();
    DataSet* contacts = dm.qryContacts();
    // Nothing is read from the file unless the connection and the dataset are open.
    if (!db || !IsDataSetActive(contacts)) {
        report.error = QStringLiteral("The database is not open; open it and import again.");
        return report;
    }
    const ContactTable table = ReadContactTable(path);
    if (!table.error.isEmpty()) {
        report.error = table.error + QStringLiteral("; nothing was imported");
        report.errorLine = table.errorLine;
        return report;
    }
    // Checked before the transaction begins, so a refused mapping changes nothing.
    if (std::all_of(mapping.fields.cbegin(), mapping.fields.cend(), [](const QString& f) { return f.isEmpty(); })) {
        report.error = QStringLiteral("no column is mapped to a contact field; map at least the name or e-mail "
                                      "column and import again");
        return report;
    }
    contacts->checkBrowseMode();
    contacts->disableControls();
    db->beginTransaction();
    try {
        const int total = int(table.rows.size());
        for (int index = 0; index < total; ++index) {
            const QStringList& row = table.rows[index];
            const int line = index + 2;
            QHash<QString, QString> values;
            // Blank cells and cells beyond the mapping are ignored. Cells are kept untrimmed, and
            // if a mapping names one field twice, the later column wins.
            for (int column = 0; column < row.size() && column < mapping.fields.size(); ++column)
                if (!mapping.fields[column].isEmpty() && !row[column].trimmed().isEmpty())
                    values.insert(mapping.fields[column], row[column]);
            const QString fileAs = fileAsOf(values);
            bool badDate = false;
            // A bad date in any date field skips the whole row rather than dropping just the date.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (isDateField(it.key()) && !dateOf(it.value()))
                    badDate = true;
            if (fileAs.isEmpty()) {
                ++report.skipped;
                report.skipReasons << QStringLiteral("Row %1 has no name, company or e-mail address").arg(line);
            } else if (badDate) {
                ++report.skipped;
                report.skipReasons << QStringLiteral("Row %1 (%2) has a date that is not YYYY-MM-DD").arg(line).arg(fileAs);
            } else {
                values.insert(QStringLiteral("FileAs"), fileAs);
                // Without a FullName column the name is joined from the first, middle and last
                // names: "Jan", blank and "Berg" give "Jan Berg".
                if (!values.contains(QStringLiteral("FullName"))) {
                    QStringList parts;
                    for (const char* field : {"FirstName", "MiddleName", "LastName"})
                        if (!values.value(QLatin1String(field)).trimmed().isEmpty())
                            parts << values.value(QLatin1String(field)).trimmed();
                    if (!parts.isEmpty())
                        values.insert(QStringLiteral("FullName"), parts.join(QLatin1Char(' ')));
                }
                // An existing contact has the same FileAs and first e-mail address, compared
                // without case and with NULL taken as empty, so a row without e-mail matches a
                // contact whose address is empty.
                const QVariant stored = db->scalar(
                    QStringLiteral("SELECT ContactID FROM Contacts WHERE IFNULL(FileAs, '') = ?1 COLLATE NOCASE "
                                   "AND IFNULL(Email1Address, '') = ?2 COLLATE NOCASE LIMIT 1"),
                    {fileAs, values.value(QStringLiteral("Email1Address")).trimmed()});
                bool changed = true;
                if (stored.isValid() && !stored.isNull()) {
                    // The row found by SQL must also be found in the dataset; if it is not, the
                    // throw rolls back every row written so far.
                    if (!contacts->locate(QStringLiteral("ContactID"), stored))
                        throw Exception(QStringLiteral("The contact %1 vanished while it was updated").arg(fileAs));
                    changed = false;
                    // Each imported value is compared with the stored one, dates by their ISO date
                    // only, so a contact is edited only when something differs; fields the row
                    // does not fill are neither compared nor changed.
                    for (auto it = values.cbegin(); it != values.cend(); ++it) {
                        const Field& field = contacts->fieldByName(it.key());
                        const QString now = isDateField(it.key()) ? field.asDateTime().date().toString(Qt::ISODate)
                                                                  : field.asString();
                        const QString wanted = isDateField(it.key()) ? dateOf(it.value())->date().toString(Qt::ISODate)
                                                                     : it.value();
                        if (now != wanted)
                            changed = true;
                    }
                    if (changed)
                        contacts->edit();
                } else {
                    contacts->append();
                }
                // A row equal to the stored contact counts as skipped, not updated.
                if (!changed) {
                    ++report.skipped;
                    report.skipReasons << QStringLiteral("Row %1 (%2) is already there").arg(line).arg(fileAs);
                } else {
                    for (auto it = values.cbegin(); it != values.cend(); ++it) {
                        if (isDateField(it.key()))
                            contacts->fieldByName(it.key()).setDateTime(*dateOf(it.value()));
                        else
                            contacts->fieldByName(it.key()).setValue(it.value());
                    }
                    // A failed post throws as well, so one bad row undoes the whole import.
                    if (!PostEdition(contacts))
                        throw Exception(QStringLiteral("Row %1 (%2) could not be written").arg(line).arg(fileAs));
                    contacts->checkBrowseMode();
                    if (stored.isValid() && !stored.isNull())
                        ++report.updated;
                    else
                        ++report.imported;
                }
            }
            // The callback gets the rows done so far and the total; when it returns false, the
            // loop stops after the current row and everything written is rolled back.
            if (progress && !progress(index + 1, total)) {
                report.cancelled = true;
                break;
            }
        }
        if (report.cancelled)
            db->rollback();
        else
            db->commit();
    } catch (const std::exception& error) {
        // An edit or append left open by the failing row is cancelled before the rollback.
        if (contacts->isEditing())
            contacts->cancel();
        db->rollback();
        report.error = Exception::messageOf(error) + QStringLiteral("; nothing was imported");
    }
    // When the run did not succeed, the counts and reasons are cleared so the report lists no
    // rows.
    if (!report.succeeded()) {
        report.imported = report.updated = report.skipped = 0;
        report.skipReasons.clear();
    }
    contacts->enableControls();
    // Reopened so the dataset shows the rows as they stand after the commit or rollback.
    dm.OpenQuery(contacts);
    return report;
}

} // namespace velmora
