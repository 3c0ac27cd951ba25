#pragma once
// The contact's switchable fields: which Contacts column a phone button,
// the address label or the e-mail label is bound to, by its caption. The
// contact editor and the vCard files map through here.

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct ContactPhoneKind {
    QString caption; // "Business", "Home Fax", ...
    QString field;   // "BusinessTelephoneNumber", ...
};

struct ContactAddressFields {
    QString whole; // the address as one text ("BusinessAddress"); none for "Other"
    QString postOfficeBox, street, city, state, postalCode, country;
    // The parts the editor's address block shows.
    QStringList all() const { return {street, city, state, postalCode, country}; }
    // Every part, the post office box first.
    QStringList parts() const { return {postOfficeBox, street, city, state, postalCode, country}; }
};

struct ContactEmailFields {
    QString address, displayName;
};

// The nineteen phone kinds in menu order.
const QList<ContactPhoneKind>& ContactPhoneKinds();
// "Business", "Home", "Other"; and "E-mail", "E-mail 2", "E-mail 3".
QStringList ContactAddressKinds();
QStringList ContactEmailKinds();

// A button or label caption ("&Business Fax...") without "..." and "&".
QString ContactKindOfCaption(const QString& caption);

// Empty field names for a caption that names no kind.
QString ContactPhoneField(const QString& caption);
ContactAddressFields ContactAddressFieldsOf(const QString& caption);
ContactEmailFields ContactEmailFieldsOf(const QString& caption);

} // namespace velmora
