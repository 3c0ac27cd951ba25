#pragma once
// The mail recipients the user typed before, offered again by the reminder
// dialog: kept as "EMail List", one recipients text a line.

#include <QString>
#include <QStringList>

namespace velmora::center {

QStringList ReadRecipientsHistory();
// The history with the text added at its end when it is new; blank texts
// are never added.
QStringList WithRecipients(QStringList history, const QString& recipients);
// Stores the whole history when the text is new to it. Whether it stored.
bool RememberRecipients(const QString& recipients);

} // namespace velmora::center
