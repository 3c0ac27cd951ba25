/*
 * Maps every value the Options dialog edits to a named registry value under the Options key, and
 * reads or writes them in separate settings batches, so a failure in one batch is logged and the
 * others still run. Static tables give each gradient element its value names and default colours,
 * and each grid picture its value name and OptionsValues member, so loops do most of the work.
 * Reading starts from the dialog defaults and seeds the gradient colours with the system window
 * colour to spot those the registry did not supply. Any colour still showing it afterwards is
 * replaced with its table default.
 */
#include "velmora/shell/options_values.h"

#include "foundation/color_ref.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QApplication>
#include <QPalette>

namespace velmora {

namespace {

// Channel name passed with every batch and trace message from this file.
const QString kChannel = QStringLiteral("FrmOptions");
const QString kReadFailure = QStringLiteral("Failed to get information from Registry.");
const QString kWriteFailure = QStringLiteral("Failed to write information to Registry.");

QString optionsKey()
{
    // The product root key followed by \Velmora Center\Options; every batch in this file opens
    // this same key.
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
}

// Indexed by GradientElement, so the rows must stay in the enum's order; gradientElementNames and
// the index loops below depend on that.
constexpr std::array<GradientElementNames, kGradientElementCount> kGradientNames{{
    {"Date Navigator Header", "OptionsCustomizeDateNavigatorHeader", "HorizontalNavigatorHeader",
     "OptionsDateNavigatorHeaderFrom", "OptionsDateNavigatorHeaderTo", 0xFFE0E0, 0xFF8080},
    {"Resource Header", "OptionsCustomizeResourceHeader", "HorizontalResourceHeader", "OptionsResourceHeaderFrom",
     "OptionsResourceHeaderTo", 0x50F0F0, 0x009090},
    {"Group Separator", "OptionsCustomizeGroupSeparator", "HorizontalGroupSeparator", "OptionsGroupSeparatorFrom",
     "OptionsGroupSeparatorTo", 0x50F0F0, 0x009090},
    {"Day Header", "OptionsCustomizeDayHeader", "HorizontalDayHeader", "OptionsDayHeaderFrom", "OptionsDayHeaderTo",
     0x50F0F0, 0x009090},
    {"Content", "OptionsCustomizeContent", "HorizontalContent", "OptionsContentFrom", "OptionsContentTo", 0xFFFFFF,
     0xFFFFFF},
    {"Event", "OptionsCustomizeEvent", "HorizontalEvent", "OptionsEventFrom", "OptionsEventTo", 0xFFFFFF, 0xFFFFFF},
    {"View Day Time Ruler", "OptionsCustomizeViewDayTimeRuler", "HorizontalViewDayTimeRuler",
     "OptionsViewDayTimeRulerFrom", "OptionsViewDayTimeRulerTo", 0x909090, 0xE0E0E0},
    {"View Day Container", "OptionsCustomizeViewDayContainer", "HorizontalViewDayContainer",
     "OptionsViewDayContainerFrom", "OptionsViewDayContainerTo", 0xC0E0C0, 0x70A070},
}};

// The colours were always read with the event before the content, unlike
// every other list of the elements; the order decides what a damaged value
// leaves unread.
constexpr std::array<GradientElement, kGradientElementCount> kColourReadingOrder{
    GradientElement::DateNavigatorHeader, GradientElement::ResourceHeader, GradientElement::GroupSeparator,
    GradientElement::DayHeader,           GradientElement::Event,          GradientElement::Content,
    GradientElement::ViewDayTimeRuler,    GradientElement::ViewDayContainer,
};

// Each row pairs a value name with the OptionsValues member it fills, so reading and writing loop
// over the rows through the member pointer, in the dialog's order.
const std::array<GridBackgroundField, 7> kGridBackgrounds{{
    {"Task Grid:", "TaskGridBackground", &OptionsValues::taskGridBackground},
    {"Calendar Grid:", "CalendarGridBackground", &OptionsValues::calendarGridBackground},
    {"Note Grid:", "NoteGridBackground", &OptionsValues::noteGridBackground},
    {"Location Grid:", "LocationGridBackground", &OptionsValues::locationGridBackground},
    {"Region Grid:", "RegionGridBackground", &OptionsValues::regionGridBackground},
    {"Holiday Grid:", "HolidayGridBackground", &OptionsValues::holidayGridBackground},
    {"Resource Grid:", "ResourceGridBackground", &OptionsValues::resourceGridBackground},
}};

QString name(const char* text)
{
    return QLatin1String(text);
}

// Example: the Date Navigator Header row gives OptionsCustomizeDateNavigatorHeaderColorFrom, which
// is the switch name plus the suffix.
QString fromSwitch(const GradientElementNames& names)
{
    return name(names.customize) + QStringLiteral("ColorFrom");
}

QString toSwitch(const GradientElementNames& names)
{
    return name(names.customize) + QStringLiteral("ColorTo");
}

// The colour boxes start out showing the system's window colour; one that
// still shows it after reading has no colour of its own yet.
int windowColorRef()
{
    return ColorRefOf(QApplication::palette().color(QPalette::Window));
}

// Reads in a fixed order, and a value that ends the step leaves the ones after it at their
// defaults. For example, a missing FirstWeekOfYear also keeps the default start and end times.
void readWorkWeek(RegistryKey& key, OptionsValues& values)
{
    values.firstDayOfWeek = key.readRequiredString(QStringLiteral("FirstDayOfWeek"));
    values.weekdayMask = key.readInteger(QStringLiteral("Weekday"));
    values.firstWeekOfYear = key.readRequiredString(QStringLiteral("FirstWeekOfYear"));
    values.startTime = key.readRequiredString(QStringLiteral("StartTime"));
    values.endTime = key.readRequiredString(QStringLiteral("EndTime"));
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("GetWeekWeekTimeFromRegistry: FirstDayOfWeek, iWeekMask, strStartTime, "
                                    "strEndTime: %1, %2, %3, %4")
                         .arg(values.firstDayOfWeek)
                         .arg(values.weekdayMask)
                         .arg(values.startTime, values.endTime));
}

void readGradients(RegistryKey& key, OptionsValues& values)
{
    // Three passes: first all direction switches, then each element's customize switch with its
    // two end switches, then the colours in kColourReadingOrder rather than in index order.
    for (int i = 0; i < kGradientElementCount; ++i)
        values.gradients[i].horizontal = key.readBool(name(kGradientNames[i].horizontal));
    for (int i = 0; i < kGradientElementCount; ++i) {
        OptionsGradient& gradient = values.gradients[i];
        gradient.customize = key.readBool(name(kGradientNames[i].customize));
        gradient.useFrom = key.readBool(fromSwitch(kGradientNames[i]));
        gradient.useTo = key.readBool(toSwitch(kGradientNames[i]));
    }
    for (const GradientElement element : kColourReadingOrder) {
        const GradientElementNames& names = gradientElementNames(element);
        // gradient(element) indexes by the enum value, so these colours land in the same slots the
        // index loops fill.
        values.gradient(element).from = key.readInteger(name(names.colorFrom));
        values.gradient(element).to = key.readInteger(name(names.colorTo));
    }
}

void readCalendarAndLook(RegistryKey& key, OptionsValues& values)
{
    values.displayWorkTime = key.readBool(QStringLiteral("DisplayWorkTime"));
    values.vertSplitter = key.readBool(QStringLiteral("VertSplitter"));
    values.calendarDefaultView = key.readInteger(QStringLiteral("CalendarDefaultView"));
    CenterTransparency& look = values.transparency;
    look.customize = key.readBool(QStringLiteral("VelmoraCenterCustomizeTransparent"));
    look.alphaBlend = key.readBool(QStringLiteral("VelmoraCenterAlphaBlend"));
    look.alphaValue = key.readInteger(QStringLiteral("VelmoraCenterAlphaBlendValue"));
    look.transparentColor = key.readBool(QStringLiteral("VelmoraCenterTransparntColor"));
    look.colorValue = key.readInteger(QStringLiteral("VelmoraCenterTransparentColorValue"));
    values.customizeColorToDraw = key.readBool(QStringLiteral("CustomizeColorToDraw"));
    // Gradients are read only while customizing is stored as on. Otherwise they keep the window
    // colour seeded by ReadOptionsValues, which later turns them into the table defaults.
    if (values.customizeColorToDraw)
        readGradients(key, values);
}

void writeCalendarAndLook(RegistryKey& key, const OptionsValues& values)
{
    key.writeBool(QStringLiteral("DisplayWorkTime"), values.displayWorkTime);
    key.writeBool(QStringLiteral("VertSplitter"), values.vertSplitter);
    key.writeInteger(QStringLiteral("CalendarDefaultView"), values.calendarDefaultView);
    const CenterTransparency& look = values.transparency;
    key.writeBool(QStringLiteral("VelmoraCenterCustomizeTransparent"), look.customize);
    key.writeBool(QStringLiteral("VelmoraCenterAlphaBlend"), look.alphaBlend);
    key.writeInteger(QStringLiteral("VelmoraCenterAlphaBlendValue"), look.alphaValue);
    key.writeBool(QStringLiteral("VelmoraCenterTransparntColor"), look.transparentColor);
    key.writeInteger(QStringLiteral("VelmoraCenterTransparentColorValue"), look.colorValue);
    key.writeBool(QStringLiteral("CustomizeColorToDraw"), values.customizeColorToDraw);
    if (!values.customizeColorToDraw)
        return;
    // Writes the same value names readGradients reads, but puts each element's colours beside its
    // switches, in index order.
    for (int i = 0; i < kGradientElementCount; ++i)
        key.writeBool(name(kGradientNames[i].horizontal), values.gradients[i].horizontal);
    for (int i = 0; i < kGradientElementCount; ++i) {
        const GradientElementNames& names = kGradientNames[i];
        const OptionsGradient& gradient = values.gradients[i];
        key.writeBool(name(names.customize), gradient.customize);
        key.writeBool(fromSwitch(names), gradient.useFrom);
        key.writeBool(toSwitch(names), gradient.useTo);
        key.writeInteger(name(names.colorFrom), gradient.from);
        key.writeInteger(name(names.colorTo), gradient.to);
    }
}

} // namespace

const GradientElementNames& gradientElementNames(GradientElement element)
{
    // Relies on kGradientNames following the enum order.
    return kGradientNames[std::size_t(element)];
}

const std::array<GridBackgroundField, 7>& gridBackgroundFields()
{
    return kGridBackgrounds;
}

OptionsValues::OptionsValues()
{
    // Starting values for a key that holds none: an alpha of 20, the window colour as the
    // transparent colour, and each element's table colours.
    transparency.alphaValue = 20;
    transparency.colorValue = windowColorRef();
    for (int i = 0; i < kGradientElementCount; ++i) {
        gradients[i].from = kGradientNames[i].defaultFrom;
        gradients[i].to = kGradientNames[i].defaultTo;
    }
}

OptionsValues ReadOptionsValues()
{
    OptionsValues values;
    const int window = windowColorRef();
    // Seeds every gradient colour with the window colour, so any colour the reads below do not
    // replace still equals it afterwards.
    for (OptionsGradient& gradient : values.gradients)
        gradient.from = gradient.to = window;

    // Three separate batches on the same key, so a value that ends the work week step cannot keep
    // the look or the grid pictures from being read.
    readSettingsBatch(kChannel, optionsKey(), kReadFailure, [&](RegistryKey& key) { readWorkWeek(key, values); });
    readSettingsBatch(kChannel, optionsKey(), kReadFailure,
                      [&](RegistryKey& key) { readCalendarAndLook(key, values); });
    // Example: with customizeColorToDraw stored as off, no colour is read, so all sixteen colours
    // still equal the window colour. Each then takes its row's defaults, such as 0xFFE0E0 and
    // 0xFF8080 for the date navigator header.
    for (int i = 0; i < kGradientElementCount; ++i) {
        OptionsGradient& gradient = values.gradients[i];
        if (gradient.from == window)
            gradient.from = kGradientNames[i].defaultFrom;
        if (gradient.to == window)
            gradient.to = kGradientNames[i].defaultTo;
    }
    readSettingsBatch(kChannel, optionsKey(), kReadFailure, [&](RegistryKey& key) {
        for (const GridBackgroundField& field : kGridBackgrounds)
            values.*field.member = key.readRequiredString(name(field.valueName));
    });
    return values;
}

void WriteOptionsValues(const OptionsValues& values)
{
    // The work week is written by WriteWorkWeekSettings, outside this file's batches.
    WriteWorkWeekSettings(values.weekdayMask, values.firstDayOfWeek, values.firstWeekOfYear, values.startTime,
                          values.endTime);
    writeSettingsBatch(kChannel, optionsKey(), kWriteFailure, [](RegistryKey& key) {
        // Both export switches are written as false on every save, whatever the values hold.
        key.writeBool(QStringLiteral("ExportToTable"), false);
        key.writeBool(QStringLiteral("ExportAllEvents"), false);
    });
    writeSettingsBatch(kChannel, optionsKey(), kWriteFailure,
                       [&](RegistryKey& key) { writeCalendarAndLook(key, values); });
    writeSettingsBatch(kChannel, optionsKey(), kWriteFailure, [&](RegistryKey& key) {
        for (const GridBackgroundField& field : kGridBackgrounds)
            key.writeString(name(field.valueName), (values.*field.member).trimmed());
    });
}

} // namespace velmora
