/*
 * Reads and writes the agent character files kept in numbered slots under the agents settings key,
 * each direction through one settings batch. It also derives a character's display name from its
 * file path.
 */
#include "foundation/agent_character_list.h"

#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("CommUnit");
const QString kReadFailure = QStringLiteral("Failed to get information from Registry.");

QString agentSlotName(int slot)
{
    // Slot 0 is "Character1" and slot 9 is "Character10".
    return QStringLiteral("Character") + QString::number(slot + 1);
}

} // namespace

QString AgentCharacterName(const QString& file)
{
    // An empty path is not cleaned. A path ending in "Merlin/character.json" gives "Merlin", and
    // any other file gives its own name.
    const QFileInfo info(file.isEmpty() ? file : QDir::cleanPath(file));
    if (info.fileName().compare(QLatin1String(kAgentDescriptorFileName), Qt::CaseInsensitive) == 0)
        return info.dir().dirName();
    return info.fileName();
}

QStringList ReadAgentCharacterList()
{
    QStringList files;
    readSettingsBatch(kChannel, QLatin1String(kAgentsInformationKey), kReadFailure, [&](RegistryKey& key) {
        // A slot left unwritten ends the list like "NULL" does: reading on
        // would offer empty entries, and the slots after a gap would no
        // longer match the positions reminders store.
        for (int slot = 0; slot < kAgentCharacterSlots; ++slot) {
            if (!key.valueExists(agentSlotName(slot)))
                break;
            const QString file = key.readString(agentSlotName(slot));
            if (file == QLatin1String("NULL"))
                break;
            files << file;
        }
    });
    return files;
}

void WriteAgentCharacterList(const QStringList& files)
{
    writeSettingsBatch(kChannel, QLatin1String(kAgentsInformationKey),
                       QStringLiteral("Failed to write registry about DebugSetting."), [&](RegistryKey& key) {
                           // Every slot is written, so entries left from a longer list are
                           // overwritten: with 3 files, slots 4 to 10 get "NULL".
                           for (int slot = 0; slot < kAgentCharacterSlots; ++slot)
                               key.writeString(agentSlotName(slot),
                                               slot < files.size() ? files.at(slot) : QStringLiteral("NULL"));
                       });
}

} // namespace velmora
