/*
 * Keeps the recipients history as the stored EMail List, one entry per line. Reading drops blank
 * lines. A text is appended only when it is not blank and not already present. RememberRecipients
 * writes the whole list back, joined with CRLF, only when that made it grow.
 */
#include "velmora/reminders/recipients_history.h"

#include "foundation/comm_settings.h"

#include <QRegularExpression>

namespace velmora::center {

QStringList ReadRecipientsHistory()
{
    // Accepts CRLF, LF or CR line ends, so a list written by any of them splits the same way.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList history;
    for (const QString& line : ReadEMailList().split(lineBreak)) {
        if (!line.trimmed().isEmpty())
            history << line;
    }
    return history;
}

QStringList WithRecipients(QStringList history, const QString& recipients)
{
    if (!recipients.trimmed().isEmpty() && !history.contains(recipients))
        history << recipients;
    return history;
}

bool RememberRecipients(const QString& recipients)
{
    const QStringList history = ReadRecipientsHistory();
    const QStringList updated = WithRecipients(history, recipients);
    // An unchanged size means the text was blank or already there, so nothing is written.
    if (updated.size() == history.size())
        return false;
    WriteEMailList(updated.join(QStringLiteral("\r\n")));
    return true;
}

} // namespace velmora::center
