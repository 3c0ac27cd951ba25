/*
 * Describes each table and index of the suite's database as data and turns those descriptions into
 * CREATE statements. databaseTables and databaseIndexes build their lists on the first call and
 * hand out the same static lists afterwards. createDatabase walks both lists inside one write
 * transaction, adds the reserved rows and the default categories, runs the caller's populate and
 * writes the schema version before committing. missingTablesProblem checks an existing file
 * against the same table list, so a table added here is both created in new files and required of
 * opened ones.
 */
#include "datastore/database_schema.h"

#include "datastore/default_categories.h"
#include "foundation/clock.h"
#include "platform/exception.h"
#include "platform/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace velmora {

namespace {

using platform::SqliteStatement;

// Each table starts with a key column, because table() takes the name of the first column as the
// table's key field.
ColumnSchema key(const char* name)
{
    return {QString::fromLatin1(name), QString::fromLatin1(kKeyColumnType), {}};
}

// A null defaultValue pointer leaves the default empty, and createTableSql then writes no DEFAULT
// clause. A given default goes into the SQL unchanged, so text defaults carry their own quotes, as
// in "'F'".
ColumnSchema column(const char* name, const char* type, const char* defaultValue = nullptr)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type),
            defaultValue ? QString::fromLatin1(defaultValue) : QString()};
}

ColumnSchema integer(const char* name, const char* defaultValue = nullptr)
{
    return column(name, kIntegerColumnType, defaultValue);
}
ColumnSchema number(const char* name, const char* defaultValue = nullptr)
{
    return column(name, kNumberColumnType, defaultValue);
}
// Boolean columns here mostly get "0" as their default, so a row inserted without them reads false
// rather than null.
ColumnSchema boolean(const char* name, const char* defaultValue = nullptr)
{
    return column(name, kBooleanColumnType, defaultValue);
}
ColumnSchema text(const char* name, const char* defaultValue = nullptr)
{
    return column(name, kTextColumnType, defaultValue);
}
ColumnSchema memo(const char* name)
{
    return column(name, kMemoColumnType);
}
ColumnSchema dateTime(const char* name)
{
    return column(name, kDateTimeColumnType);
}
ColumnSchema blob(const char* name)
{
    return column(name, kBlobColumnType);
}

// The key field comes from columns.first(), so the list must not be empty and must begin with
// key(); ITask therefore gets ITaskID as its key field.
TableSchema table(const char* name, QList<ColumnSchema> columns)
{
    return {QString::fromLatin1(name), columns.first().name, std::move(columns)};
}

// Contacts is built in groups: the key, eighteen name and work texts, two dates, the nineteen
// telephone columns plus the two whole addresses, the address parts, then the e-mail, note and
// user columns.
QList<ColumnSchema> contactColumns()
{
    QList<ColumnSchema> columns{key("ContactID")};
    for (const char* name : {"FirstName", "MiddleName", "LastName", "Suffix", "Title", "FullName", "FileAs",
                             "LastNameAndFirstName", "Nickname", "CompanyName", "Companies", "Department",
                             "JobTitle", "OfficeLocation", "Profession", "ManagerName", "AssistantName", "Spouse"})
        columns.append(text(name));
    columns.append(dateTime("Birthday"));
    columns.append(dateTime("Anniversary"));
    for (const char* name :
         {"AssistantTelephoneNumber", "BusinessTelephoneNumber", "Business2TelephoneNumber", "BusinessFaxNumber",
          "CallbackTelephoneNumber", "CarTelephoneNumber", "CompanyMainTelephoneNumber", "HomeTelephoneNumber",
          "Home2TelephoneNumber", "HomeFaxNumber", "ISDNNumber", "MobileTelephoneNumber", "OtherTelephoneNumber",
          "OtherFaxNumber", "PagerNumber", "PrimaryTelephoneNumber", "RadioTelephoneNumber", "TelexNumber",
          "TTYTDDTelephoneNumber", "BusinessAddress", "HomeAddress"})
        columns.append(text(name));
    // Three places times six parts give eighteen columns named place + "Address" + part, such as
    // BusinessAddressStreet or OtherAddressPostOfficeBox; the Other place has no whole-address
    // column.
    for (const char* place : {"Business", "Home", "Other"}) {
        for (const char* part : {"Street", "City", "State", "PostalCode", "Country", "PostOfficeBox"}) {
            const QByteArray name = QByteArray(place) + "Address" + part;
            columns.append(text(name.constData()));
        }
    }
    columns.append(boolean("MailingAddressIndicator", "0"));
    for (const char* name : {"Email1Address", "Email1DisplayName", "Email2Address", "Email2DisplayName",
                             "Email3Address", "Email3DisplayName", "WebPage"})
        columns.append(text(name));
    columns.append(memo("Body"));
    for (const char* name : {"Categories", "Contacts", "CountryRegion", "User1", "User2", "User3", "User4",
                             "UserCertificate", "YomiCompanyName", "YomiFirstName", "YomiLastName"})
        columns.append(text(name));
    columns.append(boolean("Private", "0"));
    columns.append(blob("Icon"));
    columns.append(dateTime("TimeModified"));
    columns.append(memo("LinkInfo"));
    return columns;
}

// The list order is the creation order that createDatabase follows, and the order in which
// missingTablesProblem names the absent tables.
QList<TableSchema> buildTables()
{
    return {
        table("ITask",
              {key("ITaskID"), boolean("IsTask", "0"), text("Subject"), memo("Body"), memo("DescriptionRich"),
               dateTime("StartDate"), dateTime("DueDate"), integer("Duration"), boolean("IsAllDayEvent", "0"),
               integer("BusyStatus"), integer("Label"), integer("Color"), integer("Importance", "1"),
               boolean("IsImportant", "0"), boolean("IsUrgent", "0"), integer("Status", "0"),
               integer("PercentComplete", "0"), boolean("IsComplete", "0"), dateTime("DateCompleted"),
               number("TotalWork"), number("ActualWork"), text("Mileage"), text("BillingInformation"),
               text("Companies"), text("Categories"), integer("PlaceID"), text("PlaceName"),
               text("ContactNames"), integer("UserID"), boolean("IsPrivate", "0"), integer("Sensitivity", "1"),
               boolean("IsTeamTask", "0"), boolean("IsSecurity", "0"), boolean("IsShowTraditionalCalendar", "0"),
               boolean("HasReminder", "0"), integer("ReminderID"), text("ReminderInfo"),
               boolean("IsRecurring", "0"), integer("IRecurrencePatternID"), integer("RecurrenceState", "0"),
               integer("ParentID", "0"), dateTime("Anniversary"), dateTime("Birthday"), dateTime("TimeCreated"),
               dateTime("TimeModified"), memo("LinkInfo")}),
        table("IRecurrencePattern",
              {key("IRecurrencePatternID"), integer("RecurrenceType"), integer("Interval"),
               integer("DayOfWeekMask"), integer("DayOfMonth"), integer("Instance"), integer("MonthOfYear"),
               dateTime("PatternStartDate"), dateTime("PatternEndDate"), boolean("NoEndDate", "0"),
               integer("EndType"), integer("Occurrences", "10"), dateTime("StartTime"), dateTime("EndTime"),
               integer("Duration"), boolean("Regenerate", "0")}),
        table("Reminders",
              {key("ReminderID"), dateTime("ReminderTime"), dateTime("ReminderNewTime"),
               integer("ReminderMinutesBeforeStart"), integer("ReminderMethod"), integer("Behavior", "0"),
               integer("AgentChar", "0"), text("ReminderMedia"), text("ApplicationPath"), text("ApplicationParas"),
               text("RecipientsTo"), text("RecipientsCC"), text("RecipientsBCC"), memo("MultiActions"),
               boolean("IsTodayReminder", "0"), boolean("HasNotified", "0"), boolean("ReminderSet", "0"),
               integer("SnoozeTime")}),
        table("Exceptions",
              {key("ExceptionID"), integer("ITaskID"), integer("ParentID"), dateTime("OriginalDate"),
               boolean("IsDeleted", "0"), boolean("IsArchived", "0")}),
        table("ToDoList",
              {key("ToDoListID"), integer("LinkID"), text("LinkType"), text("Name"), text("Description"),
               boolean("IsFinished", "0"), boolean("IsImportant", "0"), boolean("IsUrgent", "0"),
               boolean("IsActive", "1")}),
        table("Categories", {key("CategoryID"), text("Name"), boolean("IsSecurityCategory", "0")}),
        table("Places",
              {key("PlaceID"), text("Name"), memo("Description"), integer("Color"), integer("RegionID")}),
        table("Regions",
              {key("RegionID"), text("Name"), text("Description"), integer("Color"), number("LaborTax"),
               number("ExpenseTax")}),
        table("Users",
              {key("UserID"), text("FullName"), text("UserNumber"), text("JobTitle"), text("EMail"),
               text("PINNumber"), text("SSNNumber"), integer("Color"), integer("Icon", "0"), blob("Picture"),
               boolean("IsDisplayed", "1"), boolean("Gender", "0"), dateTime("Birthday"),
               dateTime("Anniversary"), text("WorkType", "'F'"), number("WorkDays", "5"),
               number("WorkHours", "7.5"), text("Software", "'N'"), dateTime("StartTime"), dateTime("EndTime"),
               dateTime("TimeCreated"), dateTime("TimeModified"), dateTime("TimeDeleted")}),
        table("Notes",
              {key("NoteID"), text("Subject"), memo("Body"), text("Categories"), integer("Color"),
               integer("Left", "80"), integer("Top", "78"), integer("Width", "237"), integer("Height", "203"),
               integer("UserID"), integer("Importance", "1"), integer("Sensitivity", "1"), integer("LinkID"),
               text("LinkType"), memo("LinkInfo"), dateTime("TimeCreated"), dateTime("TimeModified")}),
        table("Contacts", contactColumns()),
        table("Holidays",
              {key("HolidayID"), text("Name"), text("PlaceName"), text("Rule"), text("Categories", "'Holiday'"),
               integer("HolidayType", "1"), integer("MonthOfYear"), integer("DayOfMonth"), integer("Instance"),
               integer("WeekMask", "2"), dateTime("HolidayDate"), integer("Interval", "1"),
               integer("Occurrences", "1"), boolean("HasStartYear", "0"), boolean("IsAvailable", "1"),
               boolean("IsTraditionalCalendar", "0"), integer("Icon", "0")}),
    };
}

// Names the index after its table and columns: index("ITask", {"ParentID"}) gives
// IX_ITask_ParentID. The empty where makes it cover every row.
IndexSchema index(const char* table, QStringList columns)
{
    return {QStringLiteral("IX_%1_%2").arg(QString::fromLatin1(table), columns.join(QLatin1Char('_'))),
            QString::fromLatin1(table), std::move(columns), QString()};
}

// Double quotes make words such as Left or Top, which are also SQL words, read as column names.
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

void execute(sqlite3* db, const QString& sql)
{
    SqliteStatement::execute(db, sql.toUtf8().constData());
}

// Used for the reserved rows whose only bound value is a name; each call prepares its own
// statement for one insert.
void insertNamedRow(sqlite3* db, const char* sql, const QString& name)
{
    SqliteStatement statement(db, sql);
    statement.bind(1, name);
    statement.exec();
}

// The rows every database starts with. The reserved rows come first, so they
// hold the lowest keys, which is what makes them the default of each list.
void addReservedRows(sqlite3* db)
{
    const QString none = QString::fromLatin1(kNoneEntryName);
    insertNamedRow(db, "INSERT INTO \"Regions\" (\"Name\", \"Color\", \"LaborTax\", \"ExpenseTax\") "
                       "VALUES (?1, 16777215, 0, 0)", none);
    // The new key of the [None] region becomes the RegionID of the [None] place, so the region has
    // to be inserted first.
    const std::int64_t noneRegion = sqlite3_last_insert_rowid(db);
    {
        SqliteStatement statement(db, "INSERT INTO \"Places\" (\"Name\", \"Color\", \"RegionID\") "
                                      "VALUES (?1, 16777215, ?2)");
        statement.bind(1, none).bind(2, noneRegion);
        statement.exec();
    }
    // This row is inserted before the default categories further down, so [None] holds the lowest
    // CategoryID.
    insertNamedRow(db, "INSERT INTO \"Categories\" (\"Name\", \"IsSecurityCategory\") VALUES (?1, 0)", none);
    // Never in force: it only stands for "no holiday".
    insertNamedRow(db, "INSERT INTO \"Holidays\" (\"Name\", \"Categories\", \"HolidayType\", \"MonthOfYear\", "
                       "\"DayOfMonth\", \"Instance\", \"WeekMask\", \"IsAvailable\") "
                       "VALUES (?1, 'Holiday', 1, 1, 1, 1, 2, 0)",
                   none);

    // One clock reading serves the whole user row. StartTime is today's date, EndTime the same
    // date a hundred years on, and ?5 puts the full moment into both TimeCreated and TimeModified.
    const DateTime created = now();
    const DateTime today = created.datePart();
    SqliteStatement user(db, "INSERT INTO \"Users\" (\"FullName\", \"UserNumber\", \"JobTitle\", \"Color\", "
                             "\"Icon\", \"IsDisplayed\", \"Gender\", \"WorkType\", \"WorkDays\", \"WorkHours\", "
                             "\"Software\", \"StartTime\", \"EndTime\", \"TimeCreated\", \"TimeModified\") "
                             "VALUES (?1, '0', ?2, 16777215, 0, 1, 0, 'F', 5, 7.5, 'N', ?3, ?4, ?5, ?5)");
    user.bind(1, QString::fromLatin1(kReservedUserName))
        .bind(2, QStringLiteral("Administrator"))
        .bind(3, today.toDays())
        .bind(4, today.addYears(100).toDays())
        .bind(5, created.toDays());
    user.exec();

    // One prepared statement serves every default name; the reset after each run lets it be bound
    // and stepped again.
    SqliteStatement category(db, "INSERT INTO \"Categories\" (\"Name\", \"IsSecurityCategory\") VALUES (?1, 0)");
    for (const QString& name : defaultCategoryNames()) {
        category.bind(1, name);
        category.exec();
        category.reset();
    }
}

// Removes the file and each companion that WAL or a rollback journal may leave; a file that is not
// there is passed over.
void removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

const QList<TableSchema>& databaseTables()
{
    // Built on the first call and kept for the life of the program; a function-local static is
    // initialised only once, even when first calls overlap.
    static const QList<TableSchema> tables = buildTables();
    return tables;
}

const QList<IndexSchema>& databaseIndexes()
{
    // dueRemindersIndex is in this list too, so a new file gets the partial index along with the
    // others.
    static const QList<IndexSchema> indexes{
        index("ITask", {"IsTask"}),
        index("ITask", {"ParentID"}),
        index("ITask", {"RecurrenceState"}),
        index("ITask", {"StartDate"}),
        index("ITask", {"ReminderID"}),
        index("ToDoList", {"LinkID"}),
        index("Exceptions", {"ParentID"}),
        index("Exceptions", {"ITaskID"}),
        index("Holidays", {"Name"}),
        index("Categories", {"Name"}),
        dueRemindersIndex(),
    };
    return indexes;
}

const IndexSchema& dueRemindersIndex()
{
    // A partial index holds only the rows that match its WHERE condition, so it grows with the
    // number of due, not yet notified reminders and not with the table.
    static const IndexSchema due{QStringLiteral("IX_Reminders_Due"), QStringLiteral("Reminders"),
                                 {QStringLiteral("ReminderID")},
                                 QStringLiteral("(IsTodayReminder <> 0) AND (HasNotified = 0)")};
    return due;
}

QString createIndexSql(const IndexSchema& index, bool ifMissing)
{
    QStringList columns;
    for (const QString& column : index.columns)
        columns.append(quoted(column));
    // The due-reminders index gives CREATE INDEX "IX_Reminders_Due" ON "Reminders" ("ReminderID")
    // WHERE (IsTodayReminder <> 0) AND (HasNotified = 0). ifMissing puts IF NOT EXISTS before the
    // name.
    QString sql = QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                      .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), quoted(index.name),
                           quoted(index.table), columns.join(QStringLiteral(", ")));
    if (!index.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

// Tables in the file that the schema does not know about, such as SQLite's own sqlite_sequence,
// are ignored; only suite tables that are absent count.
QString missingTablesProblem(sqlite3* db, const QString& path)
{
    QSet<QString> present;
    // Names are lowered here and when they are looked up, so a file whose table names differ only
    // in letter case passes.
    SqliteStatement names(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (names.step())
        present.insert(names.text(0).toLower());
    QStringList missing;
    for (const TableSchema& table : databaseTables()) {
        if (!present.contains(table.name.toLower()))
            missing.append(table.name);
    }
    if (missing.isEmpty())
        return {};
    // A zero-byte file opens as a database without tables; listing every
    // table would hide the plainer reason.
    if (present.isEmpty())
        return QStringLiteral("'%1' is not a Velmora database: it holds no tables at all.").arg(path);
    // Otherwise the absent tables are listed in schema order, for example "it lacks the tables
    // Users, Notes."
    return QStringLiteral("'%1' is not a Velmora database: it lacks the tables %2.")
        .arg(path, missing.join(QStringLiteral(", ")));
}

QString createTableSql(const TableSchema& table)
{
    QStringList definitions;
    for (const ColumnSchema& column : table.columns) {
        // Each column becomes its quoted name, its declared type and an optional DEFAULT: Users'
        // WorkType gives "WorkType" TEXT DEFAULT 'F', and its key gives "UserID" INTEGER PRIMARY
        // KEY AUTOINCREMENT.
        QString definition = quoted(column.name) + QLatin1Char(' ') + column.declaredType;
        if (!column.defaultValue.isEmpty())
            definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
        definitions.append(definition);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), definitions.join(QStringLiteral(", ")));
}

void createDatabase(const QString& path, const std::function<void(sqlite3*)>& populate)
{
    const QFileInfo info(path);
    // A path that ends in a separator has no file name, so it is refused before any folder is
    // made.
    if (path.isEmpty() || info.fileName().isEmpty())
        throw Exception(QStringLiteral("No database file name was given."));
    // An existing file is refused before anything is written, so an existing database is never
    // filled or overwritten.
    if (info.exists())
        throw Exception(QStringLiteral("The database file \"%1\" already exists; it was left as it is.").arg(path));
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops here.
    if (!QDir().mkpath(info.absolutePath()))
        throw Exception(QStringLiteral("The folder \"%1\" cannot be made.").arg(info.absolutePath()));

    // Claiming the name with an exclusive create means a file that appears
    // meanwhile is refused too, never opened and filled.
    {
        QFile claim(path);
        // NewOnly fails when the file exists, and the exists check that follows tells that case
        // from a path or permission error. The claimed file is left at zero bytes when it closes
        // at the end of this block.
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                throw Exception(
                    QStringLiteral("The database file \"%1\" already exists; it was left as it is.").arg(path));
            throw Exception(QStringLiteral("The database file \"%1\" cannot be made: %2").arg(path, claim.errorString()));
        }
    }

    sqlite3* db = nullptr;
    try {
        const QByteArray nativePath = QFile::encodeName(path);
        // No CREATE flag is needed because the claimed file already exists, and SQLite treats a
        // zero-byte file as an empty database. db stays null only when SQLite could not allocate a
        // handle, which the message reflects.
        if (sqlite3_open_v2(nativePath.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw Exception(QStringLiteral("The database file \"%1\" cannot be opened: %2")
                                .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory")));
        // The journal mode is set before BEGIN because SQLite cannot switch into WAL inside a
        // transaction; the WAL setting stays recorded in the file.
        SqliteStatement::execute(db, "PRAGMA journal_mode=WAL");
        // IMMEDIATE takes the write lock at once, so everything up to COMMIT is one write
        // transaction that either lands whole or not at all.
        SqliteStatement::execute(db, "BEGIN IMMEDIATE");
        for (const TableSchema& table : databaseTables())
            execute(db, createTableSql(table));
        for (const IndexSchema& index : databaseIndexes())
            execute(db, createIndexSql(index));
        // The reserved rows come after the tables and indexes and before populate, so they keep
        // the lowest keys whatever populate inserts.
        addReservedRows(db);
        if (populate)
            populate(db);
        // The version is written inside the transaction, so a file that committed always carries
        // it.
        execute(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        SqliteStatement::execute(db, "COMMIT");
        // sqlite3_close fails while statements are still open; the throw then reaches the catch
        // with db still set.
        if (sqlite3_close(db) != SQLITE_OK)
            throw Exception(QStringLiteral("The database file \"%1\" cannot be closed.").arg(path));
        db = nullptr;
    } catch (...) {
        // sqlite3_close_v2 does not fail on open statements; it finishes closing once they are
        // finalized.
        if (db)
            sqlite3_close_v2(db);
        // Every path into this block comes after a successful claim, so only a file this call made
        // is deleted, along with its WAL and journal files.
        removeDatabaseFiles(path);
        throw;
    }
}

} // namespace velmora
