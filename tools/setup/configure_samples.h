#pragma once
// The sample texts the configuration tool shows and reads aloud: one per
// tone, and the reminder text composed for a fixed sample task.

#include "alert/reading_content.h"

#include <QString>

namespace velmora {

// Tone 0, 1 or 2; any other tone gives an empty text.
QString ToneSampleText(int tone);

// The fixed sample task: Jack's meeting in room 109 at 9:30.
TRecNotifyContent SampleNotifyContent();

// The reminder text for the sample task; unlike the alert program's, it
// opens with the sentence naming the person only when that option is on.
QString ContentSampleText(const ReadingOptions& options, int tone);

} // namespace velmora
