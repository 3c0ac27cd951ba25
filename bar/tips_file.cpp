#include "bar/tips_file.h"

#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"
#include "foundation/settings_keys.h"

#include <algorithm>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TipOfTheDay");

} // namespace

QString TipsKeyFromArguments(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).trimmed();
}

QString TipsKeyInUse(const QString& key)
{
    return key.isEmpty() ? QString::fromLatin1(kCommonTipsKey) : key;
}

QString TipsFolder()
{
    return InstallRoot() + QStringLiteral("Help/");
}

TipsFile::TipsFile(const QString& folder) : m_folder(folder) {}

bool TipsFile::OpenTipsFile(const QString& fileName, const QString& key)
{
    m_file.close();
    if (fileName.isEmpty())
        return false;
    m_file.setFileName(m_folder + fileName);
    if (!m_file.exists())
        return false;
    if (!m_file.open(QIODevice::ReadOnly)) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("OpenTipsFile: ") + m_file.fileName() + QStringLiteral("\r\n") + m_file.errorString());
        return false;
    }
    // A stored number below 1 would leave the saved position one line behind
    // the file; such a value starts from the first tip.
    m_position = std::max(1, ReadTipsSettings(TipsKeyInUse(key)).progress);
    for (int line = 1; line < m_position && !m_file.atEnd(); ++line)
        m_file.readLine();
    if (m_file.error() != QFileDevice::NoError) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("OpenTipsFile: ") + m_file.fileName() + QStringLiteral("\r\n") + m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

QString TipsFile::ReadNextTip()
{
    if (!m_file.isOpen())
        return QString();
    QString tip = QString::fromUtf8(m_file.readLine());
    while (tip.endsWith(QLatin1Char('\n')) || tip.endsWith(QLatin1Char('\r')))
        tip.chop(1);
    if (m_file.atEnd()) {
        m_file.seek(0);
        m_position = 1;
    } else {
        ++m_position;
    }
    return tip;
}

void TipsFile::SaveTipsState(const QString& key, bool showTips)
{
    WriteTipsSettings(showTips, m_position, TipsKeyInUse(key));
    m_file.close();
}

} // namespace velmora
