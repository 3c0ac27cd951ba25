#pragma once
// The value lists the grid columns and entry fields share: the text shown,
// the value stored and the status image of each item, and the lookups into
// the reference queries.

#include "components/value_list.h"

namespace velmora {

const ValueList& PriorityValues();            // edrepItemPriority, edrepTaskPriority
const ValueList& TaskStatusValues();          // edrepTaskStatus
const ValueList& WeekNameValues();            // edrepWeekName (weekday mask bits)
const ValueList& WeekNumberValues();          // edrepWeekNumber
const ValueList& MonthNameValues();           // edrepMonthName, edrepYearMonthName
const ValueList& YearWeekNumberValues();      // edrepYearWeekNum
const ValueList& YearWeekNameValues();        // edrepYearWeekName
const ValueList& RemindTimeValues();          // edrepRemindTime, in minutes
const ValueList& HasReminderImages();         // edrepMainImageComboBoxHasReminder
const ValueList& IsRecurringTaskImages();     // edrepMainImageComboBoxIsRecurringTasks
const ValueList& IsRecurringAppointmentImages(); // edrepMainImageComboBoxIsRecurringAppointments
const ValueList& IsTaskImages();              // edrepMainImageComboBoxIsTask
const ValueList& WorkTypeValues();            // edrepMainImageComboBoxWorkType
const ValueList& GenderValues();              // edrepMainImageComboBoxGender
const ValueList& ResourceIconValues();        // edrepMainImageComboBoxIcons: 0..28, image = value
inline constexpr int kResourceIconDropDownRows = 16;

// The columns that show a reference row's name for the key they store.
const LookupList& RegionLookup();   // edrepRegionName
const LookupList& PlaceLookup();    // edrepPlaceName
const LookupList& ResourceLookup(); // edrepMainLookupComboBoxResourceName

} // namespace velmora
