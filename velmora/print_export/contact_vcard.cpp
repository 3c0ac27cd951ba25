/*
 * Moves contacts between the Contacts table and vCard files. Import parses the whole file first,
 * so a malformed file stops before any write. Each card then either updates a stored contact or is
 * inserted, all in one transaction that a cancel or a failure rolls back; the stored contact is
 * found by the UID kept in its LinkInfo or, for a card without a UID, by FileAs and first e-mail.
 * Export reads the chosen rows into cards, stores a fresh UID in LinkInfo for each contact that
 * lacked one, then writes all cards at once. Dates pass through stored() on the way in and
 * shownDate() on the way out.
 */
#include "velmora/print_export/contact_vcard.h"

#include "datastore/db_connection.h"
#include "datastore/link_segments.h"
#include "foundation/clock.h"
#include "foundation/date_time.h"
#include "platform/exception.h"
#include "platform/sqlite_statement.h"
#include "velmora/print_export/vcard_contact.h"
#include "velmora/shell/dm_velmora.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace velmora {

namespace {

// The tag under which a contact's UID is kept as one segment of its LinkInfo text.
const QString kUidTag = QString::fromLatin1(kInterchangeUidTag);

// A QDate becomes the day count the table stores, via DateTime; every other value is bound as it
// is.
QVariant stored(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDate>())
        return DateTime::fromDate(value.toDate()).toDays();
    return value;
}

// Turns a stored Birthday or Anniversary back into a QDate for the card. Text is read as ISO date
// text, and text that does not parse yields a null value. Any other value is taken as a day count.
// A null stays null.
QVariant shownDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const std::optional<DateTime> parsed = DateTime::fromIsoText(value.toString());
        return parsed ? QVariant(parsed->date()) : QVariant();
    }
    return DateTime::fromDays(value.toDouble()).date();
}

struct StoredContact {
    qint64 id = 0;
    QString linkInfo;
};

std::optional<StoredContact> contactOfUid(DbConnection& connection, const QString& uid)
{
    // instr keeps the rows whose LinkInfo holds the formatted segment anywhere. The loop below
    // accepts a row only when the value read back under kUidTag equals the UID exactly, and the
    // first such row wins.
    platform::SqliteStatement find(connection.handle(),
                                   "SELECT ContactID, LinkInfo FROM Contacts WHERE instr(LinkInfo, ?1) > 0");
    find.bind(1, FormatLinkSegment(kUidTag, uid));
    while (find.step()) {
        const QString linkInfo = find.text(1);
        if (LinkSegmentValue(linkInfo, kUidTag) == uid)
            return StoredContact{find.int64(0), linkInfo};
    }
    return std::nullopt;
}

std::optional<StoredContact> contactOfName(DbConnection& connection, const QVariantMap& fields)
{
    // Both comparisons ignore case. IFNULL lets a contact with no stored first e-mail match a card
    // that has none, because a missing field's toString() binds as an empty string. Only the first
    // matching row is taken.
    platform::SqliteStatement find(connection.handle(),
                                   "SELECT ContactID, LinkInfo FROM Contacts WHERE lower(FileAs) = lower(?1) "
                                   "AND lower(IFNULL(Email1Address, '')) = lower(?2)");
    find.bind(1, fields.value(QStringLiteral("FileAs")).toString());
    find.bind(2, fields.value(QStringLiteral("Email1Address")).toString());
    if (find.step())
        return StoredContact{find.int64(0), find.text(1)};
    return std::nullopt;
}

// Every column a card can fill: what the card leaves out is cleared, as the
// card is the contact's whole content; the columns only our own cards carry
// are kept when another program's card has nothing for them.
void updateContact(DbConnection& connection, const StoredContact& contact, const QVariantMap& fields,
                   const QString& uid)
{
    // Columns listed here stay untouched when the card lacks them; every other card column is
    // written whether or not the card holds it.
    static const QStringList ownOnly{QStringLiteral("LastNameAndFirstName"), QStringLiteral("Companies"),
                                     QStringLiteral("OfficeLocation"),      QStringLiteral("ManagerName"),
                                     QStringLiteral("AssistantName"),        QStringLiteral("Spouse"),
                                     QStringLiteral("Contacts"),             QStringLiteral("Email1DisplayName"),
                                     QStringLiteral("Email2DisplayName"),    QStringLiteral("Email3DisplayName"),
                                     QStringLiteral("CountryRegion"),        QStringLiteral("User1"),
                                     QStringLiteral("User2"),                QStringLiteral("User3"),
                                     QStringLiteral("User4"),                QStringLiteral("UserCertificate"),
                                     QStringLiteral("YomiCompanyName"),      QStringLiteral("YomiFirstName"),
                                     QStringLiteral("YomiLastName"),         QStringLiteral("MailingAddressIndicator"),
                                     QStringLiteral("Private")};
    QStringList assignments;
    QVariantList values;
    for (const QString& column : VCardContactColumns()) {
        if (!fields.contains(column) && ownOnly.contains(column))
            continue;
        values << stored(fields.value(column));
        // Placeholders are numbered by the value count, so each ?N matches its value. With three
        // card columns, TimeModified becomes ?4, LinkInfo ?5 and the ContactID in the WHERE clause
        // ?6; without a UID, ContactID is ?5.
        assignments << QStringLiteral("%1 = ?%2").arg(column).arg(values.size());
    }
    values << now().toDays();
    assignments << QStringLiteral("TimeModified = ?%1").arg(values.size());
    // A card without UID leaves LinkInfo as stored; otherwise the UID segment is set within the
    // contact's existing LinkInfo.
    if (!uid.isEmpty()) {
        values << WithLinkSegment(contact.linkInfo, kUidTag, uid);
        assignments << QStringLiteral("LinkInfo = ?%1").arg(values.size());
    }
    values << contact.id;
    connection.execute(QStringLiteral("UPDATE Contacts SET %1 WHERE ContactID = ?%2")
                           .arg(assignments.join(QStringLiteral(", ")))
                           .arg(values.size()),
                       values);
}

// Inserts only the columns the card fills, plus TimeModified and, when the card has a UID, a
// LinkInfo holding just that segment. Placeholders are numbered as in updateContact.
void insertContact(DbConnection& connection, const QVariantMap& fields, const QString& uid)
{
    QStringList columns;
    QStringList places;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        columns << it.key();
        values << stored(it.value());
        places << QStringLiteral("?%1").arg(values.size());
    }
    columns << QStringLiteral("TimeModified");
    values << now().toDays();
    places << QStringLiteral("?%1").arg(values.size());
    if (!uid.isEmpty()) {
        columns << QStringLiteral("LinkInfo");
        values << FormatLinkSegment(kUidTag, uid);
        places << QStringLiteral("?%1").arg(values.size());
    }
    connection.execute(QStringLiteral("INSERT INTO Contacts (%1) VALUES (%2)")
                           .arg(columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                       values);
}

} // namespace

// The whole file is read and parsed before the connection is touched, so an unreadable or
// malformed file leaves Contacts as it was and reports the parser's line.
ImportReport ImportContactsFromVCard(TDMVelmora& dm, const QString& path, const ImportProgress& progress)
{
    ImportReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("%1 could not be read (%2); check the file name and that you may read it")
                           .arg(path, file.errorString());
        return report;
    }
    const VCardFile parsed = ParseVCards(file.readAll());
    if (!parsed.error.isEmpty()) {
        report.error = parsed.error;
        report.errorLine = parsed.errorLine;
        return report;
    }
    DbConnection& connection = *dm.ADOConnectionVelmora();
    try {
        connection.beginTransaction();
        for (int i = 0; i < parsed.cards.size(); ++i) {
            QString reason;
            // A card that ContactOfVCard rejects counts as skipped with its reason and does not
            // stop the import.
            const std::optional<VCardContact> contact = ContactOfVCard(parsed.cards[i], &reason);
            if (!contact) {
                ++report.skipped;
                report.skipReasons << reason;
            } else {
                // A UID decides alone: a card whose UID matches no stored contact is inserted even
                // when a contact of the same FileAs and e-mail exists.
                std::optional<StoredContact> known = contact->uid.isEmpty()
                                                         ? contactOfName(connection, contact->fields)
                                                         : contactOfUid(connection, contact->uid);
                if (known) {
                    updateContact(connection, *known, contact->fields, contact->uid);
                    ++report.updated;
                } else {
                    insertContact(connection, contact->fields, contact->uid);
                    ++report.imported;
                }
            }
            // progress gets the count done and the total after each card. A false answer rolls
            // back and returns a report with only cancelled set, so this run's counts are dropped.
            if (progress && !progress(i + 1, int(parsed.cards.size()))) {
                connection.rollback();
                ImportReport cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }
        connection.commit();
    } catch (const std::exception& failure) {
        connection.rollback();
        ImportReport failed;
        failed.error = QStringLiteral("The contacts could not be stored, nothing was imported: %1")
                           .arg(Exception::messageOf(failure));
        return failed;
    }
    return report;
}

bool ExportContactsToVCard(TDMVelmora& dm, const QString& path, const QList<int>& contactIds, QString* error)
{
    DbConnection& connection = *dm.ADOConnectionVelmora();
    const QStringList columns = VCardContactColumns();
    // Only the selected rows are read, their ids joined as numbers into an IN list. Rows come out
    // sorted by FileAs ignoring case, with ContactID breaking ties.
    QString sql = QStringLiteral("SELECT ContactID, LinkInfo, %1 FROM Contacts").arg(columns.join(QStringLiteral(", ")));
    if (!contactIds.isEmpty()) {
        QStringList ids;
        for (const int id : contactIds)
            ids << QString::number(id);
        sql += QStringLiteral(" WHERE ContactID IN (%1)").arg(ids.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY FileAs COLLATE NOCASE, ContactID");
    try {
        QByteArray cards;
        QList<std::pair<qint64, QString>> madeUids; // id, LinkInfo with its new UID
        {
            platform::SqliteStatement rows(connection.handle(), sql.toUtf8().constData());
            while (rows.step()) {
                QVariantMap fields;
                for (int i = 0; i < columns.size(); ++i) {
                    const QString& column = columns[i];
                    // Result columns 0 and 1 are ContactID and LinkInfo, so the card columns start
                    // at index 2. A null column is left out of the card.
                    const QVariant value = rows.value(i + 2);
                    if (value.isNull())
                        continue;
                    fields.insert(column, column == QLatin1String("Birthday") || column == QLatin1String("Anniversary")
                                              ? shownDate(value)
                                              : value);
                }
                const QString linkInfo = rows.text(1);
                QString uid = LinkSegmentValue(linkInfo, kUidTag);
                // A contact without UID gets a new one for its card now. Its new LinkInfo is only
                // queued, and it is written after this block ends and the reading statement is
                // gone.
                if (uid.isEmpty()) {
                    uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    madeUids.append({rows.int64(0), WithLinkSegment(linkInfo, kUidTag, uid)});
                }
                cards += VCardOfContact(fields, uid);
            }
        }
        // The new UIDs are stored in their own transaction before the file is written, so they
        // stay stored even when the file cannot be written. A failed update rolls back all of
        // them, and the rethrown exception ends the export.
        if (!madeUids.isEmpty()) {
            connection.beginTransaction();
            try {
                for (const auto& [id, linkInfo] : madeUids)
                    connection.execute(QStringLiteral("UPDATE Contacts SET LinkInfo = ?1 WHERE ContactID = ?2"),
                                       {linkInfo, id});
                connection.commit();
            } catch (...) {
                connection.rollback();
                throw;
            }
        }
        // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or
        // short write leaves any existing file as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(cards) != cards.size() || !out.commit()) {
            if (error)
                *error = QStringLiteral("%1 could not be written (%2); choose a folder you may write to")
                             .arg(path, out.errorString());
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = QStringLiteral("The contacts could not be exported: %1").arg(Exception::messageOf(failure));
        return false;
    }
}

} // namespace velmora
