#pragma once
// A repeat rule of an iCalendar file turned into one of our series patterns,
// and a pattern written back as a rule. Only what a pattern can hold is
// taken; anything else is refused with the reason, never approximated.

#include "datastore/recurrence_engine.h"

#include <QString>

#include <libical/ical.h>

#include <variant>

namespace velmora {

// The pattern of the rule for a series starting at start (local wall-clock
// time) and lasting minutes; or why no pattern holds it.
std::variant<RecurrencePattern, QString> PatternOfRule(const icalrecurrencetype& rule, DateTime start, int minutes,
                                                       bool allDay);

// The rule the pattern stands for.
icalrecurrencetype RuleOfPattern(const RecurrencePattern& pattern);

} // namespace velmora
