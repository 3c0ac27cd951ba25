/*
 * Reads a tips file one line at a time and remembers, under a settings key, the 1-based number of
 * the line that comes next. Each line is cut to a byte limit without splitting a UTF-8 character.
 * OpenTipsFile moves to the stored line, ReadNextTip hands out lines and wraps to the start at end
 * of file, and SaveTipsState writes the position and closes the file. ReadNextTip returns an empty
 * string while no file is open.
 */
#include "bar/tips_file.h"

#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"
#include "foundation/settings_keys.h"

#include <algorithm>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TipOfTheDay");

// The text without a UTF-8 sequence that the cut left incomplete at its end.
void dropCutCharacter(QByteArray& text)
{
    qsizetype lead = text.size();
    // Walks back over at most three continuation bytes (10xxxxxx) to the lead byte of the last
    // character. Example: text ending E2 82 stops with lead just after E2. E2 needs 3 bytes but
    // only 2 remain, so both bytes are dropped.
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80 && text.size() - lead < 3)
        --lead;
    // The text is made only of continuation bytes, so there is no lead byte to judge by; it is
    // left as is.
    if (lead == 0)
        return;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    // ASCII and stray continuation bytes count as length 1, so they are never dropped.
    const qsizetype length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
    if (text.size() - (lead - 1) < length)
        text.truncate(lead - 1);
}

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

// A limit below 1 is raised to 1 so readLine always has room for at least one byte.
TipsFile::TipsFile(const QString& folder, qint64 longestTip) : m_folder(folder), m_longestTip(std::max<qint64>(1, longestTip)) {}

QByteArray TipsFile::readBoundedLine()
{
    // readLine(n) reads at most n - 1 bytes.
    QByteArray line = m_file.readLine(m_longestTip + 1);
    // A line without '\n' is whole only when it ends the file; otherwise the byte limit cut it.
    const bool complete = line.endsWith('\n') || m_file.atEnd();
    if (!complete) {
        dropCutCharacter(line);
        char rest[4096];
        qint64 read = 0;
        // The rest of an overlong line is read in 4096-byte chunks and thrown away until a chunk
        // ends in '\n' or nothing is left. The next read then starts at the following line.
        while ((read = m_file.readLine(rest, sizeof rest)) > 0 && rest[read - 1] != '\n') {
        }
    }
    // Strips "\r\n" as well as a bare '\r' or '\n'.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool TipsFile::OpenTipsFile(const QString& fileName, const QString& key)
{
    // Closes any earlier file first, so a failed open leaves nothing open.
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
        readBoundedLine();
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
    const QString tip = QString::fromUtf8(readBoundedLine());
    // At end of file the read position and m_position go back to the first line, so a saved
    // position never points past the file.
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
    // m_position is saved as it stands, even when no file was opened.
    WriteTipsSettings(showTips, m_position, TipsKeyInUse(key));
    m_file.close();
}

} // namespace velmora
