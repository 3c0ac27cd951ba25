/*
 * Keeps the contact editor's state over the data module's contacts query: the edited row's key,
 * the mode, and whether the row was saved. Load must run first; it opens the query if needed,
 * appends and posts a row in mode 2, and records the current key. SaveContact, Move, Cancel and
 * Delete then act on that row, and the free helpers build the texts and choice lists the editor's
 * boxes show.
 */
#include "velmora/contacts_notes/contact_entry_state.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "foundation/text_helpers.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

const QString kKey = QStringLiteral("ContactID");

} // namespace

FileAsProposal ProposeFileAs(const QString& firstName, const QString& lastName, const QString& currentFileAs)
{
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    auto joined = [](const QString& a, const QString& b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char(' ') + b;
    };
    const QString firstLast = joined(first, last);
    const QString lastFirst = joined(last, first);
    // A comma in the current FileAs puts last-first first: first "Ann" and last "Lee" give choices
    // "Lee Ann", "Ann Lee" and the proposal "Lee Ann"; without a comma the order flips.
    if (currentFileAs.contains(QLatin1Char(',')))
        return {{lastFirst, firstLast}, lastFirst};
    return {{firstLast, lastFirst}, firstLast};
}

QString WebPageWithScheme(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Empty or already prefixed text comes back as given, untrimmed, and the prefix test ignores
    // case.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("http://") + trimmed;
}

QString CheckedPhoneNumber(const QString& areaCode, const QString& localNumber)
{
    const QString area = areaCode.trimmed();
    const QString local = localNumber.trimmed();
    // Area "12" and number "3456" give "(12) 3456"; with no area code only the trimmed number is
    // returned.
    return area.isEmpty() ? local : QStringLiteral("(") + area + QStringLiteral(") ") + local;
}

QStringList ChoicesWith(const QStringList& choices, const QString& stored)
{
    QStringList all = choices;
    if (!stored.trimmed().isEmpty() && !all.contains(stored))
        all << stored;
    return all;
}

QStringList ContactTitleChoices()
{
    return {QStringLiteral("Dr."), QStringLiteral("Miss"), QStringLiteral("Mr."),
            QStringLiteral("Mrs."), QStringLiteral("Ms."), QStringLiteral("Prof.")};
}

QStringList ContactSuffixChoices()
{
    return {QStringLiteral("Jr."), QStringLiteral("Sr."), QStringLiteral("I"), QStringLiteral("II"),
            QStringLiteral("III")};
}

ContactEntryState::ContactEntryState(TDMVelmora& dm) : m_dm(dm) {}

DataSet* ContactEntryState::contacts() const
{
    return m_dm.qryContacts();
}

bool ContactEntryState::Load(int mode)
{
    m_mode = mode;
    m_saved = false;
    DataSet* rows = contacts();
    if (!IsDataSetActive(rows))
        m_dm.OpenQuery(rows);
    // Mode 2 appends and posts a row; any other mode needs an existing current row.
    if (m_mode == 2) {
        rows->append();
        // The new contact is in the database from the moment the editor opens.
        if (!PostEdition(rows))
            return false;
    } else if (rows->isEmpty()) {
        return false;
    }
    // The key comes from the current row, and Cancel and Delete later find that row again with
    // moveToKey.
    m_contactId = integerField(*rows, kKey);
    return true;
}

QString ContactEntryState::text(const QString& field) const
{
    return textField(*contacts(), field);
}

void ContactEntryState::setField(const QString& field, const QVariant& value)
{
    beginEditing(*contacts());
    contacts()->fieldByName(field).setValue(value);
}

ContactEntryBoxes ContactEntryState::storedBoxes() const
{
    return {text(QStringLiteral("Title")), text(QStringLiteral("Suffix")), text(QStringLiteral("FileAs")),
            text(QStringLiteral("Categories")), text(QStringLiteral("WebPage"))};
}

bool ContactEntryState::SaveContact(const ContactEntryBoxes& boxes)
{
    DataSet* rows = contacts();
    if (!IsDataSetActive(rows) || rows->isEmpty())
        return false;
    beginEditing(*rows);
    const QList<std::pair<QString, QString>> written{{QStringLiteral("Title"), boxes.title},
                                                     {QStringLiteral("Suffix"), boxes.suffix},
                                                     {QStringLiteral("WebPage"), boxes.webPage},
                                                     {QStringLiteral("Categories"), boxes.categories}};
    // Blank boxes leave the stored value in place, so clearing a box in the editor does not clear
    // its field.
    for (const auto& [field, value] : written)
        if (!value.trimmed().isEmpty())
            rows->fieldByName(field).setValue(value);
    // FileAs is also written into FullName, and this test uses isEmpty, not a trimmed check.
    if (!boxes.fileAs.isEmpty()) {
        rows->fieldByName(QStringLiteral("FileAs")).setValue(boxes.fileAs);
        rows->fieldByName(QStringLiteral("FullName")).setValue(boxes.fileAs);
    }
    if (!PostEdition(rows))
        return false;
    // Only a successful post marks the row saved, which stops Cancel from deleting it.
    m_saved = true;
    return true;
}

void ContactEntryState::Cancel()
{
    DataSet* rows = contacts();
    if (!IsDataSetActive(rows))
        return;
    if (rows->isEditing())
        rows->cancel();
    // A row appended by Load in mode 2 and never saved is deleted again, found by the recorded
    // key.
    if (m_mode == 2 && !m_saved && moveToKey(*rows, kKey, m_contactId))
        DeleteARecord(rows);
}

void ContactEntryState::Delete()
{
    DataSet* rows = contacts();
    if (!IsDataSetActive(rows))
        return;
    if (rows->isEditing())
        rows->cancel();
    if (moveToKey(*rows, kKey, m_contactId))
        DeleteARecord(rows);
}

bool ContactEntryState::IsChanged(const ContactEntryBoxes& boxes) const
{
    const DataSet* rows = contacts();
    // A pending modified edit counts as changed before any box is compared, and WebPage is not
    // among the compared boxes.
    if (rows->isEditing() && rows->isModified())
        return true;
    const ContactEntryBoxes stored = storedBoxes();
    return CompareString(boxes.fileAs, stored.fileAs, true) || CompareString(boxes.categories, stored.categories, true)
        || CompareString(boxes.title, stored.title, true) || CompareString(boxes.suffix, stored.suffix, true);
}

bool ContactEntryState::Move(ContactStep step, const ContactEntryBoxes& boxes)
{
    // A failed save leaves the current row and the recorded key as they were.
    if (!SaveContact(boxes))
        return false;
    DataSet* rows = contacts();
    if (rows->isEditing())
        rows->cancel(); // nothing pending: the save posted it
    switch (step) {
    case ContactStep::First: rows->first(); break;
    case ContactStep::Prior: rows->prior(); break;
    case ContactStep::Next: rows->next(); break;
    case ContactStep::Last: rows->last(); break;
    }
    // The recorded key now follows the row moved to, and the saved flag is cleared.
    m_contactId = integerField(*rows, kKey);
    m_saved = false;
    return true;
}

} // namespace velmora
