#pragma once
// The value lists the grid columns and entry fields share: the text shown,
// the value stored and the status image of each item, and the lookups into
// the reference queries.

#include <QList>
#include <QString>
#include <QVariant>

namespace velmora {

inline constexpr int kNoImage = -1;

struct ValueListItem {
    QString description;
    QVariant value;
    int imageIndex = kNoImage;
};
using ValueList = QList<ValueListItem>;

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

// The description of value in list; empty when none stores it.
QString ValueListDescription(const ValueList& list, const QVariant& value);

// A column that shows a reference row's name for the key it stores.
struct LookupList {
    QString dataSetName; // the data module's query
    QString keyField;
    QString listField;
    QString listCaption; // the drop-down's column caption; empty for none
    bool sortedAscending = false;
};
const LookupList& RegionLookup();   // edrepRegionName
const LookupList& PlaceLookup();    // edrepPlaceName
const LookupList& ResourceLookup(); // edrepMainLookupComboBoxResourceName

} // namespace velmora
