#pragma once
// What the contact editor does to the contact, without its window: loading
// a contact or making a new one, SaveContact, Cancel, Delete, the moves to
// other contacts and the question whether anything changed. The editor's
// bound boxes write the row themselves; the boxes the editor fills by its
// own code travel in ContactEntryBoxes.

#include "velmora/calendar/edited_entry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

class DataSet;
class TDMVelmora;

struct ContactEntryBoxes {
    QString title, suffix, fileAs, categories, webPage;
};

// The FileAs choices for the names and the text the box takes: "First Last"
// first, unless the current text holds a comma ("Last, First" style).
struct FileAsProposal {
    QStringList choices;
    QString text;
};
FileAsProposal ProposeFileAs(const QString& firstName, const QString& lastName, const QString& currentFileAs);

// "http://" in front of a web address typed without it; an empty text, and
// one starting with the scheme in any case, stay as they are.
QString WebPageWithScheme(const QString& text);

// The number the "Check Phone Number" dialog makes: "(area) local", or the
// local number alone without an area code.
QString CheckedPhoneNumber(const QString& areaCode, const QString& localNumber);

// The stored value is offered in the list too, after the usual choices.
QStringList ChoicesWith(const QStringList& choices, const QString& stored);
QStringList ContactTitleChoices();
QStringList ContactSuffixChoices();

enum class ContactStep { First, Prior, Next, Last };

class ContactEntryState : public EditedEntry {
public:
    explicit ContactEntryState(TDMVelmora& dm);

    // Mode 1 edits the current contact (false when there is none); mode 2
    // makes a new one, in the database at once.
    bool Load(int mode);
    qint64 contactId() const { return m_contactId; }
    DataSet* contacts() const;

    // The stored values of the boxes the editor fills itself.
    ContactEntryBoxes storedBoxes() const;
    // A box left empty keeps the stored value; FileAs goes to FullName too.
    bool SaveContact(const ContactEntryBoxes& boxes);
    // Mode 1 drops the pending changes; mode 2 deletes the new contact.
    void Cancel() override;
    void Delete() override;
    // The editor ends accepted once the contact was saved.
    int closingResult() const override { return m_saved ? 1 : 0; }
    // Pending changes of the row, or a box that differs from its stored
    // value (trimmed, ignoring case).
    bool IsChanged(const ContactEntryBoxes& boxes) const;
    // Saves, then moves; false (staying) when saving failed.
    bool Move(ContactStep step, const ContactEntryBoxes& boxes);
    // Sets a field of the contact, putting it into edit state.
    void setField(const QString& field, const QVariant& value);
    QString text(const QString& field) const;

private:
    TDMVelmora& m_dm;
    qint64 m_contactId = 0;
};

} // namespace velmora
