#pragma once
// The text layer of vCard files (versions 2.1, 3.0 and 4.0): lines unfolded,
// quoted-printable and character sets decoded, parameters split, and the
// other way round for writing. What the properties mean is vcard_contact's.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct VCardProperty {
    QString name;        // upper case, without its group ("TEL")
    QStringList types;   // lower case, from TYPE= and from bare 2.1 parameters
    QList<std::pair<QString, QString>> parameters; // every other one, name upper case
    QString value;       // decoded to text, still escaped
    int line = 0;        // where the property starts in the file (1-based)

    QString parameter(const QString& name) const;
    bool hasType(const QString& type) const { return types.contains(type); }
};

struct VCard {
    QList<VCardProperty> properties;
    int line = 0; // of its BEGIN:VCARD

    // The first property of the name, nullptr when there is none.
    const VCardProperty* first(const QString& name) const;
};

struct VCardFile {
    QList<VCard> cards;
    QString error; // empty when the whole file could be read
    int errorLine = 0;
};

// A file's cards; any syntax fault refuses the whole file, naming its line.
VCardFile ParseVCards(const QByteArray& bytes);

// A value split on a separator that is not escaped ("a\;b;c" is two parts),
// each part unescaped.
QStringList SplitVCardValue(const QString& value, QChar separator);
QString UnescapeVCardText(const QString& text);
// Escapes backslash, comma, semicolon and line ends for a text value.
QString EscapeVCardText(const QString& text);

// A content line as written: UTF-8, folded at 75 octets (never inside a
// character), ended by CRLF.
QByteArray FoldVCardLine(const QString& line);

} // namespace velmora
