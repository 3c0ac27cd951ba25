#pragma once
// What a vCard's properties mean for a contact, both ways: the Contacts
// columns a card fills, and the card a contact's columns make. A contact is
// a map from column name to value: texts, QDate for Birthday and
// Anniversary, QByteArray for Icon, int for the two flags.

#include "velmora/print_export/vcard_syntax.h"

#include <QVariantMap>

#include <optional>

namespace velmora {

struct VCardContact {
    QVariantMap fields;
    QString uid; // empty when the card has none
};

// The contact of a card; nullopt (with the reason) for a card that cannot
// be one, such as a card without a name.
std::optional<VCardContact> ContactOfVCard(const VCard& card, QString* skipReason);

// A vCard 3.0 card of the contact, folded, with CRLF line ends.
QByteArray VCardOfContact(const QVariantMap& fields, const QString& uid);

// The Contacts columns a card can carry.
QStringList VCardContactColumns();

} // namespace velmora
