/*
 * Keeps the user's names of the scheduler's ten labels as string values under one settings key,
 * each name paired by position with a fixed value name. Reading fills the list in value-name order
 * inside a settings batch, and gives the default captions unless the batch reports success and
 * exactly ten names came back. Writing refuses any list that is not ten long and stores name i
 * under value name i.
 */
#include "velmora/shell/calendar_labels.h"

#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("CalendarLabel");

QString keyPath()
{
    // Rebuilt on each call from the product root, so the read and the write address the same key.
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Calendar Label");
}

} // namespace

QStringList defaultCalendarLabels()
{
    // Position matters: entry i is label i+1 and pairs with entry i of calendarLabelValueNames().
    return {QStringLiteral("Important"),         QStringLiteral("Business"),    QStringLiteral("Personal"),
            QStringLiteral("Vacation"),          QStringLiteral("Must Attend"), QStringLiteral("Travel Required"),
            QStringLiteral("Needs Preparation"), QStringLiteral("Birthday"),    QStringLiteral("Anniversary"),
            QStringLiteral("Phone Call")};
}

QStringList calendarLabelValueNames()
{
    // Must keep the same length and order as the default captions, because the index alone ties a
    // caption to its stored value.
    return {QStringLiteral("Important"),        QStringLiteral("Business"),   QStringLiteral("Personal"),
            QStringLiteral("Vacation"),         QStringLiteral("MustAttend"), QStringLiteral("TravelRequired"),
            QStringLiteral("NeedsPreparation"), QStringLiteral("Birthday"),   QStringLiteral("Anniversay"),
            QStringLiteral("PhoneCall")};
}

QStringList ReadCalendarLabels()
{
    QStringList labels;
    const bool read = readSettingsBatch(kChannel, keyPath(), QStringLiteral("Failed to get information from Registry."),
                                        [&](RegistryKey& key) {
                                            for (const QString& name : calendarLabelValueNames())
                                                labels.append(key.readString(name));
                                        });
    // Half a set of names would mix the user's and the default captions.
    return read && labels.size() == kCalendarLabelCount ? labels : defaultCalendarLabels();
}

bool WriteCalendarLabels(const QStringList& labels)
{
    // A list of the wrong length, an empty one included, returns false before any key is opened.
    if (labels.size() != kCalendarLabelCount)
        return false;
    const QStringList names = calendarLabelValueNames();
    return writeSettingsBatch(kChannel, keyPath(), QStringLiteral("Failed to write registry about Calendar Label."),
                              [&](RegistryKey& key) {
                                  for (int i = 0; i < kCalendarLabelCount; ++i)
                                      key.writeString(names.at(i), labels.at(i));
                              });
}

} // namespace velmora
