#pragma once
// The user's list of agent characters: up to ten files under "Agents
// Information" ("Character1".."Character10"), and how a character is named.

#include <QString>
#include <QStringList>

namespace velmora {

// The file describing an agent character, in the character's folder.
inline constexpr char kAgentDescriptorFileName[] = "character.json";
// A character's name in lists: its file name without the folder, except
// that a character.json is named by its folder, the character's own name.
QString AgentCharacterName(const QString& file);

// The agent slots "Character1".."Character10" hold at most this many files.
inline constexpr int kAgentCharacterSlots = 10;
// The character files in slot order, up to the first slot holding "NULL" or
// missing; a missing key is an empty list.
QStringList ReadAgentCharacterList();
// The files into the first slots and "NULL" into every slot after them;
// files beyond the last slot are dropped.
void WriteAgentCharacterList(const QStringList& files);

} // namespace velmora
