/*
 * Recognises character paths for the agent dialogs and supplies the filter for the open dialog.
 */
#include "velmora/reminders/agent_character_files.h"

#include "foundation/agent_character_list.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::center {

bool IsAgentCharacterFile(const QString& file)
{
    const QString descriptor = QString::fromLatin1(kAgentDescriptorFileName);
    const QFileInfo info(file);
    // Only the file name part is compared, so this branch does not need the path to exist.
    if (info.fileName().compare(descriptor, Qt::CaseInsensitive) == 0)
        return true;
    return info.isDir() && QFileInfo::exists(QDir(file).filePath(descriptor));
}

QString AgentCharacterFilter()
{
    // Label and pattern pairs joined by "|".
    return QStringLiteral("Character Files(character.json)|character.json|All Files(*.*)|*.*");
}

} // namespace velmora::center
