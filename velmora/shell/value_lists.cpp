/*
 * Builds the fixed value lists and reference lookups that grid columns and entry fields share.
 * Each one is built once, in a function-local static created on the first call, and returned by
 * const reference for the rest of the run. Items are given either as text and value or as text,
 * value and image. The image-only lists leave the text empty and hold bool or int values. Two
 * unnamed helpers build lists of one shape for several callers: boolImages for the yes/no image
 * columns and weekNumbers for the two week-ordinal lists.
 */
#include "velmora/shell/value_lists.h"

namespace velmora {

namespace {

// Two items with empty text: true first with trueImage, then false with falseImage. Two callers
// pass kNoImage as the false image.
ValueList boolImages(int trueImage, int falseImage)
{
    return {{QString(), true, trueImage}, {QString(), false, falseImage}};
}

// Gives the ordinals 1 to 4, then "last" as 5. Only the fourth item's text comes from the caller,
// so the two lists built here differ in that text alone.
ValueList weekNumbers(const char* fourth)
{
    return {{QStringLiteral("first"), 1},
            {QStringLiteral("second"), 2},
            {QStringLiteral("third"), 3},
            {QLatin1String(fourth), 4},
            {QStringLiteral("last"), 5}};
}

} // namespace

const ValueList& PriorityValues()
{
    // Normal is given with text and value only, while Low and High also carry images 0 and 1.
    static const ValueList list{
        {QStringLiteral("Low"), 0, 0}, {QStringLiteral("Normal"), 1}, {QStringLiteral("High"), 2, 1}};
    return list;
}

const ValueList& TaskStatusValues()
{
    // "esle" is how the stored lists and reports have always spelled it.
    static const ValueList list{{QStringLiteral("Not Started"), 0, 4},
                                {QStringLiteral("In Progress"), 1, 3},
                                {QStringLiteral("Completed"), 2, 6},
                                {QStringLiteral("Waiting on someone esle"), 3, 2},
                                {QStringLiteral("Deferred"), 4, 5}};
    return list;
}

const ValueList& WeekNameValues()
{
    // Values are single bits, from Sunday 1 up to Saturday 64, so several days combine into one
    // mask: Monday and Friday give 2 | 32 = 34. Sunday is listed last but holds the lowest bit,
    // the same layout WorkWeekDays::mask produces.
    static const ValueList list{{QStringLiteral("Monday"), 2},   {QStringLiteral("Tuesday"), 4},
                                {QStringLiteral("Wednesday"), 8}, {QStringLiteral("Thursday"), 16},
                                {QStringLiteral("Friday"), 32},   {QStringLiteral("Saturday"), 64},
                                {QStringLiteral("Sunday"), 1}};
    return list;
}

const ValueList& WeekNumberValues()
{
    static const ValueList list = weekNumbers("fourth");
    return list;
}

const ValueList& MonthNameValues()
{
    static const ValueList list = [] {
        // The value is the month number and names[month - 1] its text, so month 1 reads names[0],
        // "January".
        static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
        ValueList months;
        for (int month = 1; month <= 12; ++month)
            months.append({QLatin1String(names[month - 1]), month});
        return months;
    }();
    return list;
}

const ValueList& YearWeekNumberValues()
{
    static const ValueList list = weekNumbers("forth");
    return list;
}

const ValueList& YearWeekNameValues()
{
    // Numbered Monday 1 to Sunday 7, not as bits. Sunday comes first in the list even though it
    // has the highest value.
    static const ValueList list{{QStringLiteral("Sunday"), 7},    {QStringLiteral("Monday"), 1},
                                {QStringLiteral("Tuesday"), 2},   {QStringLiteral("Wednesday"), 3},
                                {QStringLiteral("Thursday"), 4},  {QStringLiteral("Friday"), 5},
                                {QStringLiteral("Saturday"), 6}};
    return list;
}

const ValueList& RemindTimeValues()
{
    // Values are minutes: "1 day" is 24 × 60 = 1440 and "2 days" is 2880.
    static const ValueList list{{QStringLiteral("0 minutes"), 0},   {QStringLiteral("5 minutes"), 5},
                                {QStringLiteral("10 minutes"), 10}, {QStringLiteral("15 minutes"), 15},
                                {QStringLiteral("30 minutes"), 30}, {QStringLiteral("1 hours"), 60},
                                {QStringLiteral("2 hours"), 120},   {QStringLiteral("4 hours"), 240},
                                {QStringLiteral("8 hours"), 480},   {QStringLiteral("12 hours"), 720},
                                {QStringLiteral("1 day"), 1440},    {QStringLiteral("2 days"), 2880}};
    return list;
}

const ValueList& HasReminderImages()
{
    static const ValueList list = boolImages(10, kNoImage);
    return list;
}

const ValueList& IsRecurringTaskImages()
{
    static const ValueList list = boolImages(68, 15);
    return list;
}

const ValueList& IsRecurringAppointmentImages()
{
    static const ValueList list = boolImages(69, 37);
    return list;
}

const ValueList& IsTaskImages()
{
    static const ValueList list = boolImages(15, kNoImage);
    return list;
}

const ValueList& WorkTypeValues()
{
    // The stored value is a one-letter string that is not always the initial. Contract is stored
    // as R and Casual as A, distinct from Consultant's C.
    static const ValueList list{{QStringLiteral("Full Time"), QStringLiteral("F")},
                                {QStringLiteral("Part Time"), QStringLiteral("P")},
                                {QStringLiteral("Consultant"), QStringLiteral("C")},
                                {QStringLiteral("Contract"), QStringLiteral("R")},
                                {QStringLiteral("Casual"), QStringLiteral("A")},
                                {QStringLiteral("Temporary"), QStringLiteral("T")}};
    return list;
}

const ValueList& GenderValues()
{
    // Stored as a bool: false for Male, true for Female.
    static const ValueList list{{QStringLiteral("Male"), false, 70}, {QStringLiteral("Female"), true, 71}};
    return list;
}

const ValueList& ResourceIconValues()
{
    static const ValueList list = [] {
        ValueList icons;
        // The bound is inclusive, giving 29 items, 0 to 28, each with empty text and an image
        // index equal to its value.
        for (int index = 0; index <= 28; ++index)
            icons.append({QString(), index, index});
        return icons;
    }();
    return list;
}

const LookupList& RegionLookup()
{
    // The lookups give the query, the key field and the shown field in that order.
    static const LookupList lookup{QStringLiteral("qryRegions"), QStringLiteral("RegionID"), QStringLiteral("Name"),
                                   QString(), true};
    return lookup;
}

const LookupList& PlaceLookup()
{
    static const LookupList lookup{QStringLiteral("qryPlaces"), QStringLiteral("PlaceID"), QStringLiteral("Name"),
                                   QString(), true};
    return lookup;
}

const LookupList& ResourceLookup()
{
    // Unlike the other two lookups, this one adds a fourth text and passes false as the last
    // argument.
    static const LookupList lookup{QStringLiteral("qryUsers"), QStringLiteral("UserID"), QStringLiteral("FullName"),
                                   QStringLiteral("Full Name"), false};
    return lookup;
}

} // namespace velmora
