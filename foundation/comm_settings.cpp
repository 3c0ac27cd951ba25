/*
 * Reads and writes the settings the programs share, each under a registry path built from the
 * product root. Every public function names one key path, a failure text and a lambda that touches
 * the values, and passes them with the "CommUnit" channel to readSettingsBatch or
 * writeSettingsBatch, which open the key and do the logging. Each reader starts from a default
 * local and overwrites it only inside its lambda, so a failed read returns that default. Values
 * that belong to one list window sit under that window's key; the rest sit under fixed keys.
 */
#include "foundation/comm_settings.h"

#include "foundation/debug_agent.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/text_to_value.h"

#include <QComboBox>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("CommUnit");
// Shared failure text for reads that have no message of their own; GetSystemSetting also logs it
// for each switch it cannot convert.
const QString kGeneralReadFailure = QStringLiteral("Failed to get information from Registry.");

QString productKey(const QString& relative)
{
    // Joins the product root and a relative path with a backslash, so "Display" becomes the root
    // followed by "\Display".
    return QLatin1String(kProductRootKey) + QLatin1Char('\\') + relative;
}

QString windowKeyPath(const QString& windowKey)
{
    // Each list window has its own key, so two windows with different keys never overwrite each
    // other's search texts, view or placement.
    return productKey(QStringLiteral("Velmora Center\\") + windowKey);
}

const QString kOptionsKey = QStringLiteral("Velmora Center\\Options");
const QString kReminderInformationKey = QStringLiteral("Reminder Information");
const QString kProductInformationKey = QStringLiteral("Product Information");
const QString kDisplayKey = QStringLiteral("Display");
const QString kTipsKey = QStringLiteral("Velmora Center\\Tips");

} // namespace

void WriteWorkWeekSettings(int weekdayMask, const QString& firstDayOfWeek, const QString& firstWeekOfYear,
                           const QString& startTime, const QString& endTime)
{
    // All five values go in one batch under the Options key: the mask as an integer, the other
    // four as the texts given.
    writeSettingsBatch(kChannel, productKey(kOptionsKey),
                       QStringLiteral("Failed to write registry about WorkWeekSettings."), [&](RegistryKey& key) {
                           key.writeString(QStringLiteral("FirstDayOfWeek"), firstDayOfWeek);
                           key.writeInteger(QStringLiteral("Weekday"), weekdayMask);
                           key.writeString(QStringLiteral("FirstWeekOfYear"), firstWeekOfYear);
                           key.writeString(QStringLiteral("StartTime"), startTime);
                           key.writeString(QStringLiteral("EndTime"), endTime);
                       });
}

QString ReadOptionText(const QString& valueName)
{
    QString text;
    readSettingsBatch(kChannel, productKey(kOptionsKey),
                      QStringLiteral("Failed to get information about GridBackground from Registry."),
                      [&](RegistryKey& key) { text = key.readString(valueName); });
    return text;
}

void WriteFindItems(const QString& windowKey, const QString& text)
{
    writeSettingsBatch(kChannel, windowKeyPath(windowKey), QStringLiteral("Failed to write registry about FindItem."),
                       [&](RegistryKey& key) { key.writeString(QStringLiteral("FindItems"), text); });
}

QString ReadFindItems(const QString& windowKey)
{
    QString text;
    readSettingsBatch(kChannel, windowKeyPath(windowKey),
                      QStringLiteral("Failed to get FindItems information from Registry."),
                      [&](RegistryKey& key) { text = key.readString(QStringLiteral("FindItems")); });
    return text;
}

void FillFindItems(const QString& windowKey, QComboBox* comboBox)
{
    if (!comboBox)
        return;
    // Splitting at single blanks gives empty pieces for runs of blanks; those are trimmed and
    // skipped, so "a  b" adds "a" and "b" only. A search text that itself holds a blank comes back
    // as two items.
    const QStringList pieces = ReadFindItems(windowKey).split(QLatin1Char(' '));
    for (const QString& piece : pieces) {
        const QString item = piece.trimmed();
        if (!item.isEmpty())
            comboBox->addItem(item);
    }
}

void WriteFormCurrentView(const QString& windowKey, int index)
{
    writeSettingsBatch(kChannel, windowKeyPath(windowKey),
                       QStringLiteral("Failed to write registry about FormCurrentView."),
                       [&](RegistryKey& key) { key.writeInteger(QStringLiteral("FormCurrentView"), index); });
}

int ReadFormCurrentView(const QString& windowKey)
{
    // Stays 12 when the key or the value cannot be read, because it is overwritten only inside the
    // lambda.
    int view = kDefaultFormCurrentView;
    readSettingsBatch(kChannel, windowKeyPath(windowKey),
                      QStringLiteral("Failed to get FormCurrentView information from Registry."),
                      [&](RegistryKey& key) { view = key.readInteger(QStringLiteral("FormCurrentView")); });
    return view;
}

void WriteCurrentActiveForm(const QString& windowKey, const QString& formName)
{
    writeSettingsBatch(kChannel, windowKeyPath(windowKey),
                       QStringLiteral("Failed to write registry about CurrentActiveForm."),
                       [&](RegistryKey& key) { key.writeString(QStringLiteral("CurrentActiveForm"), formName); });
}

void WriteFormPlacement(const QString& windowState, const QString& windowKey, int height, int width, int top,
                        int left)
{
    writeSettingsBatch(kChannel, windowKeyPath(windowKey), QStringLiteral("Failed to write Registry about FormSize."),
                       [&](RegistryKey& key) {
                           key.writeString(QStringLiteral("WindowState"), windowState);
                           // This return leaves only the lambda, after WindowState has been
                           // written, so the batch still finishes with the state alone.
                           if (windowState != QLatin1String("wsNormal"))
                               return;
                           key.writeInteger(QStringLiteral("Height"), height);
                           key.writeInteger(QStringLiteral("Left"), left);
                           key.writeInteger(QStringLiteral("Top"), top);
                           key.writeInteger(QStringLiteral("Width"), width);
                       });
}

FormPlacement ReadFormPlacement(const QString& windowKey)
{
    FormPlacement placement;
    readSettingsBatch(kChannel, windowKeyPath(windowKey),
                      QStringLiteral("Failed to get FormSize information from Registry."), [&](RegistryKey& key) {
                          // Values are read in this order, so a missing Height also leaves Left,
                          // Top and Width empty.
                          placement.windowState = key.readString(QStringLiteral("WindowState"));
                          placement.height = key.readInteger(QStringLiteral("Height"));
                          placement.left = key.readInteger(QStringLiteral("Left"));
                          placement.top = key.readInteger(QStringLiteral("Top"));
                          placement.width = key.readInteger(QStringLiteral("Width"));
                      });
    return placement;
}

void WriteEMailList(const QString& text)
{
    // A list of blanks only is dropped instead of written, so an empty edit never erases the
    // stored list.
    if (text.trimmed().isEmpty())
        return;
    writeSettingsBatch(kChannel, productKey(kReminderInformationKey),
                       QStringLiteral("Failed to write registry about mail list."),
                       [&](RegistryKey& key) { key.writeString(QStringLiteral("EMail List"), text); });
}

QString ReadEMailList()
{
    QString text;
    readSettingsBatch(kChannel, productKey(kReminderInformationKey),
                      QStringLiteral("Failed to get mail list information from Registry."),
                      [&](RegistryKey& key) { text = key.readString(QStringLiteral("EMail List")); });
    return text;
}

EngineSwitches GetSystemSetting()
{
    EngineSwitches switches;
    readSettingsBatch(kChannel, productKey(kProductInformationKey), kGeneralReadFailure, [&](RegistryKey& key) {
        // Each switch stands alone: one that cannot be converted stays off
        // without turning the others off.
        auto switchOf = [&](const char* name) {
            try {
                return textToBool(key.readString(QLatin1String(name)));
            } catch (const std::exception&) {
                // Logged at trace level with the general text, which does not name the switch that
                // failed.
                SendDebugMessage(kChannel, kTraceLevel, kGeneralReadFailure);
                return false;
            }
        };
        switches.runMediaPlayerEngine = switchOf("Run Media Player Engine");
        switches.runSpeechEngine = switchOf("Run Speech Engine");
        switches.runAgentEngine = switchOf("Run Microsoft Agent Engine");
    });
    return switches;
}

TipsSettings ReadTipsSettings(const QString& key)
{
    TipsSettings tips;
    // A key that is given is used as it stands and is not joined to the product root.
    const QString path = key.isEmpty() ? productKey(kTipsKey) : key;
    readSettingsBatch(kChannel, path, kGeneralReadFailure, [&](RegistryKey& registry) {
        // Unlike GetSystemSetting, a conversion failure here leaves the lambda at once, so a bad
        // "Show Tips" also skips the progress, and both fields keep their defaults of true and 1.
        tips.showTips = textToBool(registry.readString(QStringLiteral("Show Tips")));
        tips.progress = textToInteger(registry.readString(QStringLiteral("Tips Showing Progress")));
    });
    return tips;
}

void WriteTipsSettings(bool showTips, int progress, const QString& key)
{
    const QString path = key.isEmpty() ? productKey(kTipsKey) : key;
    // Both values are written as texts because ReadTipsSettings reads texts and converts them.
    writeSettingsBatch(kChannel, path, QStringLiteral("Failed to write registry about Tips."), [&](RegistryKey& registry) {
        registry.writeString(QStringLiteral("Show Tips"), showTips ? QStringLiteral("True") : QStringLiteral("False"));
        registry.writeString(QStringLiteral("Tips Showing Progress"), QString::number(progress));
    });
}

QString ReadAgentCharacter(int slot)
{
    QString file;
    // This path is used as it stands, not joined to the product root; slot 0 reads "Character1"
    // and slot 2 reads "Character3".
    readSettingsBatch(kChannel, QLatin1String(kAgentsInformationKey), kGeneralReadFailure, [&](RegistryKey& key) {
        file = key.readString(QStringLiteral("Character") + QString::number(slot + 1));
    });
    // The stored text NULL marks an empty slot and comes back as an empty string, the same as a
    // missing value.
    return file == QLatin1String("NULL") ? QString() : file;
}

void WriteDisplayStyle(int style)
{
    writeSettingsBatch(kChannel, productKey(kDisplayKey), QStringLiteral("Failed to write registry about Style."),
                       [&](RegistryKey& key) { key.writeInteger(QStringLiteral("Style"), style); });
}

int ReadDisplayStyle()
{
    // Kept when the read fails, and also returned for any stored value outside
    // 0..kLastDisplayStyle: 7 and -1 both give 4.
    int style = kDefaultDisplayStyle;
    readSettingsBatch(kChannel, productKey(kDisplayKey), QStringLiteral("Failed to get Style information from Registry."),
                      [&](RegistryKey& key) { style = key.readInteger(QStringLiteral("Style")); });
    // The style indexes a fixed list of looks; a value beyond it must not
    // reach the window that picks the look.
    return style >= 0 && style <= kLastDisplayStyle ? style : kDefaultDisplayStyle;
}

} // namespace velmora
