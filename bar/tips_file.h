#pragma once
// The tips viewer's walk through its tips file: one tip a line, the next one
// remembered per settings key, wrapping back to the first after the last.

#include <QFile>
#include <QString>
#include <QStringList>

namespace velmora {

// The settings key from the viewer's arguments after the file name: joined
// with one blank each and trimmed (the callers' keys contain blanks).
QString TipsKeyFromArguments(const QStringList& arguments);
// The key the viewer works with: the given one, or its own default when empty.
QString TipsKeyInUse(const QString& key);
// Where the tips files live: the install root's Help folder.
QString TipsFolder();

class TipsFile {
public:
    // A tip is a sentence or two: of a longer line only the first
    // longestTip bytes are kept (cut between characters), and the rest is
    // passed over without being held, so a damaged or hostile file costs no
    // more memory than that.
    static constexpr qint64 kLongestTip = 16 * 1024;

    explicit TipsFile(const QString& folder = TipsFolder(), qint64 longestTip = kLongestTip);

    // Opens folder + fileName and moves to the line stored under key. False
    // when the name is empty, the file is missing or cannot be read.
    bool OpenTipsFile(const QString& fileName, const QString& key);
    // The next line; after the last one the first comes next again.
    QString ReadNextTip();
    // Stores the show flag and the number of the line that comes next, then
    // closes the file.
    void SaveTipsState(const QString& key, bool showTips);

    bool isOpen() const { return m_file.isOpen(); }
    int position() const { return m_position; } // 1-based number of the next line
    QString path() const { return m_file.fileName(); }

private:
    // Reads one line, at most m_longestTip bytes of it, its line end dropped.
    QByteArray readBoundedLine();

    QString m_folder;
    qint64 m_longestTip;
    QFile m_file;
    int m_position = 1;
};

} // namespace velmora
