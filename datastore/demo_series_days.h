#pragma once
// The days a series of the sample falls on, for the day the sample is made:
// the few pattern rules the sample uses, enough to place its first
// occurrences, its reminders and its changed occurrences.

#include "datastore/demo_sample.h"

#include <QDate>

namespace velmora {

class DemoSeriesDays {
public:
    DemoSeriesDays(const DemoSeriesPlan& plan, const QDate& today);

    QDate patternStart() const { return m_patternStart; }
    // Invalid when the series has no end.
    QDate patternEnd() const { return m_patternEnd; }
    // What the rule compares with; 0 where it does not.
    int dayOfMonth() const { return m_dayOfMonth; }
    int monthOfYear() const { return m_monthOfYear; }

    bool occursOn(const QDate& day) const;
    // The first occurrence on or after from (and the pattern start); invalid
    // when there is none within three years.
    QDate firstFrom(const QDate& from) const;

private:
    bool matchesRule(const QDate& day) const;
    bool onWeekdayOfMask(const QDate& day) const;
    bool onInstance(const QDate& day) const;

    DemoSeriesPlan m_plan;
    QDate m_patternStart;
    QDate m_patternEnd;
    int m_dayOfMonth = 0;
    int m_monthOfYear = 0;
};

} // namespace velmora
