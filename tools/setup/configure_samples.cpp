/*
 * Builds the sample texts the configuration tool shows: a fixed greeting for each tone, and a
 * reading of one made-up task at 9:30.
 */
#include "tools/setup/configure_samples.h"

namespace velmora {

namespace {
const QString kSamplePerson = QStringLiteral("Jack");
constexpr int kSampleTaskCount = 2;
} // namespace

QString ToneSampleText(int tone)
{
    switch (tone) {
    // Tones 0 to 2 each have a text, and any other tone gives an empty string. Tone 0 yields the
    // sample name, a comma, a line break, then "there are 2 tasks for you.  Good luck!".
    case 0:
        return QStringLiteral("%1, \r\nthere are %2 tasks for you.  Good luck!").arg(kSamplePerson).arg(kSampleTaskCount);
    case 1:
        return QStringLiteral("Hello, master. \r\nYou have %1 great tasks.  May you be happy.").arg(kSampleTaskCount);
    case 2:
        return QStringLiteral("Attention, %1. \r\n You got %2 missions.  Prepare for it.").arg(kSamplePerson).arg(kSampleTaskCount);
    default:
        return QString();
    }
}

TRecNotifyContent SampleNotifyContent()
{
    TRecNotifyContent content;
    content.strPersonName = kSamplePerson;
    content.strTaskAbstract = QStringLiteral("Have a meeting");
    content.strTaskType = QStringLiteral("Meeting");
    content.strPlace = QStringLiteral("Meeting Room 109");
    content.strDetail = QStringLiteral("Make presentation about current project progress");
    content.iHour = 9;
    content.iMinute = 30;
    content.iTaskCount = 1;
    content.iTaskNumber = 1;
    return content;
}

QString ContentSampleText(const ReadingOptions& options, int tone)
{
    const TRecNotifyContent content = SampleNotifyContent();
    QString text = GenerateReadingContent(content, options, tone);
    // Removes as many leading characters as ReadingOpening returns for the same content and tone.
    // The generated text must therefore begin with that opening for only the greeting to be
    // removed.
    if (!options.notifyPerson)
        text.remove(0, ReadingOpening(content, tone).size());
    return text;
}

} // namespace velmora
