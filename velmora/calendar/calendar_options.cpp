/*
 * Reads the calendar's settings from the Options and Calendar subkeys under the product's root
 * key, and writes the Calendar view values back. ReadCalendarOptions starts from default gradient
 * colours and reads the Options values in one batch, in order: the gradients only when custom
 * colours are on, and the time zones last. ReadCalendarTimeZones reads only the zones, into a
 * starting copy the caller passes in. Every batch goes through readSettingsBatch or
 * writeSettingsBatch on the calendar's debug channel with a fixed failure text. The gradient
 * helpers link each position in kGradientUses to a member of SchedulerGradients by index.
 */
#include "velmora/calendar/calendar_options.h"

#include "components/scheduler/scheduler_time_zones.h"
#include "datastore/recurrence_engine.h"
#include "foundation/color_ref.h"
#include "foundation/date_texts.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "velmora/shell/options_values.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmCalendar");
const QString kReadFailure = QStringLiteral("Failed to get information from Registry.");

// Full registry path: the product root key, then the Center subkey, then name, joined with
// backslashes.
QString centerKey(const char* name)
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\") + QLatin1String(name);
}

// The calendar's own order of the gradient elements, with how it treats
// their end switches; the value names and defaults are the Options dialog's.
struct GradientUse {
    GradientElement element;
    bool hasEndSwitches; // "...ColorFrom" / "...ColorTo"
    // When false, the element's end switches are still read, but both of its ends stay on.
    bool endSwitchesUsed;
};

// Position i here must match position i in gradientAt's list and in readGradients' ends array.
// Both of those hold 8 entries, so kGradientElementCount must stay 8. The navigator header stores
// no end switches, and Content's are read but not applied.
constexpr std::array<GradientUse, kGradientElementCount> kGradientUses{{
    {GradientElement::DateNavigatorHeader, false, false},
    {GradientElement::ResourceHeader, true, true},
    {GradientElement::GroupSeparator, true, true},
    {GradientElement::DayHeader, true, true},
    {GradientElement::ViewDayTimeRuler, true, true},
    {GradientElement::ViewDayContainer, true, true},
    {GradientElement::Content, true, false},
    {GradientElement::Event, true, true},
}};

const GradientElementNames& namesAt(std::size_t index)
{
    return gradientElementNames(kGradientUses[index].element);
}

// The pointer array is rebuilt on each call; an index of 8 or more is out of range.
SchedulerGradient& gradientAt(SchedulerGradients& gradients, std::size_t index)
{
    std::array<SchedulerGradient*, 8> all{&gradients.navigatorHeader, &gradients.resourceHeader,
                                          &gradients.groupSeparator,  &gradients.dayHeader,
                                          &gradients.timeRuler,       &gradients.dayContainer,
                                          &gradients.content,         &gradients.event};
    return *all[index];
}

// Switches first (the element's, then its two ends'), the directions after
// all of them, then the colours; an end that is off keeps the element's own
// colour, and a stored colour equal to the system's window colour means the
// default.
void readGradients(RegistryKey& key, SchedulerGradients& gradients)
{
    struct Ends {
        bool from = true;
        bool to = true;
    };
    // Both ends default to on, so elements whose switches are not applied get both colours.
    std::array<Ends, 8> ends;
    for (std::size_t i = 0; i < kGradientUses.size(); ++i) {
        const GradientUse& use = kGradientUses[i];
        const QString base = QLatin1String(namesAt(i).customize);
        // A missing value stops the batch, so this order decides which values keep their defaults.
        gradientAt(gradients, i).on = key.readBool(base);
        if (use.hasEndSwitches) {
            // Both switches are read even when they are not applied, so a missing one still stops
            // the reading at this point.
            const bool from = key.readBool(base + QStringLiteral("ColorFrom"));
            const bool to = key.readBool(base + QStringLiteral("ColorTo"));
            if (use.endSwitchesUsed)
                ends[i] = {from, to};
        }
    }
    for (std::size_t i = 0; i < kGradientUses.size(); ++i)
        gradientAt(gradients, i).horizontal = key.readBool(QLatin1String(namesAt(i).horizontal));
    // A stored colour equal to the system window colour, taken as a colour reference, means unset.
    // For example, a From value equal to it becomes the element's defaultFrom.
    const int window = ColorRefOf(QApplication::palette().color(QPalette::Window));
    for (std::size_t i = 0; i < kGradientUses.size(); ++i) {
        const GradientElementNames& names = namesAt(i);
        int from = key.readInteger(QLatin1String(names.colorFrom));
        int to = key.readInteger(QLatin1String(names.colorTo));
        if (from == window)
            from = names.defaultFrom;
        if (to == window)
            to = names.defaultTo;
        SchedulerGradient& gradient = gradientAt(gradients, i);
        gradient.from = ends[i].from ? std::optional<QColor>(ColorFromColorRef(from)) : std::nullopt;
        gradient.to = ends[i].to ? std::optional<QColor>(ColorFromColorRef(to)) : std::nullopt;
    }
}

// Gives every element its default From and To colours and leaves its switches at
// SchedulerGradient's defaults. These stay in effect when custom colours are off, or for values
// the reading never reaches.
SchedulerGradients defaultGradients()
{
    SchedulerGradients gradients;
    for (std::size_t i = 0; i < kGradientUses.size(); ++i) {
        gradientAt(gradients, i).from = ColorFromColorRef(namesAt(i).defaultFrom);
        gradientAt(gradients, i).to = ColorFromColorRef(namesAt(i).defaultTo);
    }
    return gradients;
}

// Labels are trimmed, and zone numbers go through SchedulerTimeZoneAt. A missing value stops the
// batch here, and the rest of zones keeps what it held.
void readTimeZones(RegistryKey& key, SchedulerTimeZones& zones)
{
    zones.currentLabel = key.readRequiredString(QStringLiteral("CurrentTimeZoneLabel")).trimmed();
    zones.current = SchedulerTimeZoneAt(key.readInteger(QStringLiteral("CurrentTimeZone")));
    zones.additionalLabel = key.readRequiredString(QStringLiteral("AdditionalTimeZoneLabel")).trimmed();
    zones.additional = SchedulerTimeZoneAt(key.readInteger(QStringLiteral("AdditionalTimeZone")));
    zones.showAdditional = key.readBool(QStringLiteral("ShowAdditionalTimeZone"));
}

} // namespace

// Text that is not a time gives an invalid QTime. The milliseconds are taken modulo one day, so a
// value of 24 hours or more wraps around into the same day.
QTime TimeOfDayFromText(const QString& text)
{
    if (!IsTimeText(text))
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(TimeOfText(text).msecs() % DateTime::kMsecsPerDay));
}

CalendarOptions ReadCalendarOptions()
{
    CalendarOptions options;
    options.gradients = defaultGradients();
    readSettingsBatch(kChannel, centerKey("Options"), kReadFailure, [&](RegistryKey& key) {
        options.firstDayOfWeek = WeekdayOfName(key.readRequiredString(QStringLiteral("FirstDayOfWeek")));
        options.workDays = key.readInteger(QStringLiteral("Weekday"));
        const QTime start = TimeOfDayFromText(key.readRequiredString(QStringLiteral("StartTime")));
        // An unparseable start or end text keeps the default time instead of storing an invalid
        // one.
        if (start.isValid())
            options.workStart = start;
        const QTime finish = TimeOfDayFromText(key.readRequiredString(QStringLiteral("EndTime")));
        if (finish.isValid())
            options.workFinish = finish;
        options.exportToTable = key.readBool(QStringLiteral("ExportToTable"));
        options.exportAllEvents = key.readBool(QStringLiteral("ExportAllEvents"));
        options.displayWorkTime = key.readBool(QStringLiteral("DisplayWorkTime"));
        options.vertSplitter = key.readBool(QStringLiteral("VertSplitter"));
        options.customizeColorToDraw = key.readBool(QStringLiteral("CustomizeColorToDraw"));
        options.calendarDefaultView = key.readInteger(QStringLiteral("CalendarDefaultView"));
        // When custom drawing is on, gradients are read and switched on as a whole; otherwise the
        // default colours stay and gradients.on is left as it was.
        if (options.customizeColorToDraw) {
            readGradients(key, options.gradients);
            options.gradients.on = true;
        }
        options.filter.applyFilter = key.readBool(QStringLiteral("ApplyFilter"));
        options.filter.filterPrivate = key.readInteger(QStringLiteral("FilterPrivate"));
        readTimeZones(key, options.timeZones);
    });
    return options;
}

// Zones is taken by value, so the caller's values remain for anything the batch does not reach.
SchedulerTimeZones ReadCalendarTimeZones(SchedulerTimeZones zones)
{
    readSettingsBatch(kChannel, centerKey("Options"), kReadFailure,
                      [&](RegistryKey& key) { readTimeZones(key, zones); });
    return zones;
}

// Fields the batch does not reach keep CalendarViewSettings' defaults.
CalendarViewSettings ReadCalendarViewSettings()
{
    CalendarViewSettings settings;
    readSettingsBatch(kChannel, centerKey("Calendar"), kReadFailure, [&](RegistryKey& key) {
        settings.lastOpenView = key.readInteger(QStringLiteral("Last Open View"));
        settings.navigatorColumns = key.readInteger(QStringLiteral("DateNavigator Col Count"));
        settings.navigatorRows = key.readInteger(QStringLiteral("DateNavigator Row Count"));
        settings.navigatorVisible = key.readBool(QStringLiteral("DateNavigator Visible"));
        settings.timeScale = key.readInteger(QStringLiteral("ViewDay TimeScale"));
    });
    return settings;
}

// The value names must match those read in ReadCalendarViewSettings. Returns what
// writeSettingsBatch reports.
bool WriteCalendarViewSettings(const CalendarViewSettings& settings)
{
    return writeSettingsBatch(kChannel, centerKey("Calendar"), QStringLiteral("Failed to write registry."),
                              [&](RegistryKey& key) {
                                  key.writeInteger(QStringLiteral("Last Open View"), settings.lastOpenView);
                                  key.writeInteger(QStringLiteral("DateNavigator Col Count"),
                                                   settings.navigatorColumns);
                                  key.writeInteger(QStringLiteral("DateNavigator Row Count"), settings.navigatorRows);
                                  key.writeBool(QStringLiteral("DateNavigator Visible"), settings.navigatorVisible);
                                  key.writeInteger(QStringLiteral("ViewDay TimeScale"), settings.timeScale);
                              });
}

// A code is the enum's position plus one, so the first view kind is code 1. ViewOfCode undoes this
// for 1 to 6 and returns nothing for any other code, 7 included.
int ViewCodeOf(SchedulerViewKind kind)
{
    return int(kind) + 1;
}

std::optional<SchedulerViewKind> ViewOfCode(int code)
{
    if (code < 1 || code > 6)
        return std::nullopt;
    return SchedulerViewKind(code - 1);
}

} // namespace velmora
