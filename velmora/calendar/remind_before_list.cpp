/*
 * Builds the remind-before list from loops over minute, hour and day counts and reads its texts
 * back as minutes, using a pattern check to tell a readable zero from an unreadable text.
 */
#include "velmora/calendar/remind_before_list.h"

#include "foundation/durations.h"

#include <QRegularExpression>

namespace velmora {

QStringList RemindBeforeTexts()
{
    QStringList texts{QStringLiteral("0 minute")};
    for (int minutes : {5, 10, 15, 20, 25, 30, 45})
        texts << QStringLiteral("%1 minutes").arg(minutes);
    texts << QStringLiteral("1 hour");
    for (int hours = 2; hours <= 10; ++hours)
        texts << QStringLiteral("%1 hours").arg(hours);
    texts << QStringLiteral("0.5 day") << QStringLiteral("18 hours") << QStringLiteral("1 day");
    for (int days = 2; days <= 5; ++days)
        texts << QStringLiteral("%1 days").arg(days);
    texts << QStringLiteral("1 week") << QStringLiteral("2 weeks");
    return texts;
}

int RemindBeforeMinutes(const QString& text)
{
    // The shared reader answers 0 both for "0 minute" and for a text it
    // cannot read; only the second is an error here.
    static const QRegularExpression shape(QStringLiteral("^\\s*\\d+(\\.\\d+)?\\s+(minute|hour|day|week)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // "0 minute" passes and yields 0, while "soon" fails and gives -1; the pattern is not anchored
    // at the end, so trailing words are allowed.
    if (!shape.match(text).hasMatch())
        return -1;
    return TextToMinutes(text);
}

QString RemindBeforeText(int minutes)
{
    // Each list text is parsed back, so 15 finds "15 minutes"; 90 has no entry and goes to
    // MinutesToText.
    for (const QString& text : RemindBeforeTexts())
        if (RemindBeforeMinutes(text) == minutes)
            return text;
    return MinutesToText(minutes);
}

} // namespace velmora
