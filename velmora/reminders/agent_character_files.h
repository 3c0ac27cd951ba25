#pragma once
// How the agent dialogs recognise character files. A character is a folder
// holding character.json; the settings name either the folder or that file.

#include <QString>

namespace velmora::center {

// Whether the path names a character: a character.json (without case), or
// a folder that holds one.
bool IsAgentCharacterFile(const QString& file);

// The open dialog's filter for character files.
QString AgentCharacterFilter();

} // namespace velmora::center
