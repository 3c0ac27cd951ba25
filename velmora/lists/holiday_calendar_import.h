#pragma once
// Reading the holidays of an iCalendar file (a public-holiday calendar) into
// the holiday table under one region. Only what a holiday row can hold is
// taken: all-day events on one date, or repeating every year on a day of a
// month or on the n-th (or last) weekday of a month. The rest is skipped and
// told why.

#include <QList>
#include <QString>

#include <functional>

namespace velmora {

class TDMVelmora;

struct SkippedCalendarEvent {
    QString summary;
    QString reason;
};

struct HolidayImportResult {
    int added = 0;
    int alreadyThere = 0; // the same holiday of the region was stored before
    QList<SkippedCalendarEvent> skipped;
    QString error;        // nothing was stored when set
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Told after each event (done of total); returning false stops the import,
// which then stores nothing.
using ImportProgress = std::function<bool(int done, int total)>;

// Adds the file's holidays to the region (made when no region has that
// name), all in one transaction; a holiday the region has with the same
// rule already is not added again. The holidays and regions queries are
// read afresh afterwards.
HolidayImportResult ImportHolidayCalendar(TDMVelmora& dm, const QString& path, const QString& region,
                                          const ImportProgress& progress = {});

// The result in a line for the user: "3 holidays added, 1 skipped: ...".
QString HolidayImportSummary(const HolidayImportResult& result);

} // namespace velmora
