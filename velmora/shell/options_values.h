#pragma once
// Everything the Options dialog edits under "Velmora Center\Options", as
// plain values, with the dialog's own reading and writing of them.

#include "velmora/shell/center_transparency.h"

#include <QString>

#include <array>

namespace velmora {

// One element of the calendar that can be painted with a gradient.
struct OptionsGradient {
    bool customize = false;  // "OptionsCustomize" + element
    bool horizontal = false; // the element's direction switch
    bool useFrom = false;    // "OptionsCustomize" + element + "ColorFrom"
    bool useTo = false;      // ... + "ColorTo"
    int from = 0;            // 0x00BBGGRR
    int to = 0;
    bool operator==(const OptionsGradient&) const = default;
};

// The elements in the order the dialog lists them.
enum class GradientElement {
    DateNavigatorHeader,
    ResourceHeader,
    GroupSeparator,
    DayHeader,
    Content,
    Event,
    ViewDayTimeRuler,
    ViewDayContainer,
};
inline constexpr int kGradientElementCount = 8;

// The element's caption ("Date Navigator Header") and its value names.
struct GradientElementNames {
    const char* caption;
    const char* customize;  // the switch; its end switches add "ColorFrom" / "ColorTo"
    const char* horizontal;
    const char* colorFrom;
    const char* colorTo;
    int defaultFrom;
    int defaultTo;
};
const GradientElementNames& gradientElementNames(GradientElement element);

struct OptionsValues {
    OptionsValues();

    // Work week and work time.
    QString firstDayOfWeek = QStringLiteral("Sunday");
    int weekdayMask = 62;
    QString firstWeekOfYear = QStringLiteral("Starts on Jan 1");
    QString startTime = QStringLiteral("8:00 AM");
    QString endTime = QStringLiteral("5:00 PM");

    // The calendar.
    bool displayWorkTime = false;
    bool vertSplitter = false;
    int calendarDefaultView = -1; // the start-up list's position; -1 none

    CenterTransparency transparency;

    bool customizeColorToDraw = false;
    std::array<OptionsGradient, kGradientElementCount> gradients;

    // Picture files behind the list grids.
    QString taskGridBackground;
    QString calendarGridBackground;
    QString noteGridBackground;
    QString locationGridBackground;
    QString regionGridBackground;
    QString holidayGridBackground;
    QString resourceGridBackground;

    bool operator==(const OptionsValues&) const = default;

    OptionsGradient& gradient(GradientElement element) { return gradients[std::size_t(element)]; }
    const OptionsGradient& gradient(GradientElement element) const { return gradients[std::size_t(element)]; }
};

// The grid background values in the dialog's order: value name and member.
struct GridBackgroundField {
    const char* caption;   // "Task Grid:"
    const char* valueName; // "TaskGridBackground"
    QString OptionsValues::*member;
};
const std::array<GridBackgroundField, 7>& gridBackgroundFields();

// Reads the stored values over the dialog's defaults in steps (work week,
// calendar and look, grid pictures), each on its own: a value that is
// missing or of another type ends only its step, which is logged.
OptionsValues ReadOptionsValues();

// Writes the work week, resets the two export switches, then the calendar
// and look values (gradients only while customizeColorToDraw is on, so the
// stored ones survive switching it off) and the trimmed grid pictures. Each
// step on its own: a failure is logged and the next step still runs.
void WriteOptionsValues(const OptionsValues& values);

} // namespace velmora
