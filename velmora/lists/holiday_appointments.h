#pragma once
// Turning the selected holidays into all-day appointments of a year. From
// then on they are ordinary appointments: nothing links them to the holiday,
// and adding again only skips the days that already have one of the same
// subject and region.

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

class GridSelection;
class TDMVelmora;

inline constexpr int kHolidayItemLoadMode = 2000; // lParam of the calendar's "load this item"

struct HolidayAppointment {
    QString name;
    QString region;
    QDate date;
    qint64 itemId = 0; // ITaskID of the appointment added; 0 for a skipped one
    QString reason;    // why it was skipped
};

struct HolidayAppointmentsResult {
    QList<HolidayAppointment> added;
    QList<HolidayAppointment> skipped;
    QString error; // the text of the error that ended the walk
    bool ok() const { return error.isEmpty(); }
};

// Walks the selected rows of qryHolidays from the last to the first and adds
// each holiday's appointment for year, unless the day is past, the rule has
// no day in that year, or the appointment is there already. The calendar
// window is told of each new item.
HolidayAppointmentsResult AddHolidaysToAppointments(TDMVelmora& dm, GridSelection* selection, int year);

// Whether an appointment of that subject and region starts on date, whatever
// the appointments query holds at the moment.
bool HasHolidayAppointment(TDMVelmora& dm, const QString& subject, const QString& region, const QDate& date);

} // namespace velmora
