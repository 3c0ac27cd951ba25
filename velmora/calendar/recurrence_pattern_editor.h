#pragma once
// What the recurrence dialog does, without its window: the choices shown on
// its pages, the handlers its controls call by tag, the range refresh, the
// checks, and OK, Remove and Cancel on the item's pattern row. The window
// only mirrors RecurrenceControls and forwards what the user changed.

#include "foundation/date_time.h"
#include "velmora/calendar/appointment_dialogs.h"

#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;
class TDMVelmora;

enum class RecurrenceKind { Daily, Weekly, Monthly, Yearly };
enum class RangeChoice { NoEndDate, EndAfter, EndBy };

// The choices on the dialog's pages that are not fields of the pattern row.
// Numbers bound to the row (Interval, DayOfMonth, Occurrences) and the lists
// of Instance and MonthOfYear are read from and written to the row itself.
struct RecurrenceControls {
    RecurrenceKind kind = RecurrenceKind::Weekly;
    // Daily: 0 "E&very", 1 "&Every Weekday", 2 "Re&generate new task".
    int dailyChoice = 0;
    QString dailyEveryText = QStringLiteral("1");
    QString dailyRegenerateText = QStringLiteral("1");
    // Weekly: 0 "Re&cur every", 1 "Re&generate new task"; the ticked days.
    int weeklyChoice = 0;
    int weekdayBoxes = 0;
    // Monthly: 0 "D&ay", 1 "Th&e", 2 regenerate; yearly: 0 "Every", 1 "The", 2 regenerate.
    int monthlyChoice = 0;
    int monthlyDayKind = 0; // entry of RecurrenceDayKinds()
    int yearlyChoice = 0;
    int yearlyDayKind = 0;

    RangeChoice range = RangeChoice::NoEndDate;
    DateTime startPicker;
    DateTime endPicker;

    QString startTimeText = QStringLiteral("8:00");
    QString endTimeText = QStringLiteral("8:30");
    QString durationText = QStringLiteral("30 minutes");
    QStringList endTimes;
    QStringList durations;

    bool regenerateSelected() const;
};

// The control tags the handlers dispatch on.
namespace RecurrenceTag {
inline constexpr int Daily = 100, DailyEvery = 111, DailyWeekday = 112, DailyRegenerate = 113;
inline constexpr int DailyEveryNumber = 121, DailyRegenerateNumber = 122;
inline constexpr int Weekly = 200, WeeklyRecur = 211, WeeklyRegenerate = 212;
inline constexpr int WeeklyRecurNumber = 221, WeeklyRegenerateNumber = 222;
inline constexpr int Monthly = 300, MonthlyDay = 311, MonthlyThe = 312, MonthlyRegenerate = 313;
inline constexpr int MonthlyInstance = 331, MonthlyDayKind = 341;
inline constexpr int Yearly = 400, YearlyEvery = 411, YearlyThe = 412, YearlyRegenerate = 413;
inline constexpr int YearlyEveryMonth = 431, YearlyTheMonth = 432, YearlyInstance = 433, YearlyDayKind = 441;
inline constexpr int RangeNoEnd = 500, RangeEndAfter = 600, RangeEndBy = 700, OccurrencesNumber = 511;
inline constexpr int StartTime = 800, EndTime = 801, Duration = 802;
inline constexpr int WeekdayBox = 900;
} // namespace RecurrenceTag

class RecurrencePatternEditor {
public:
    RecurrencePatternEditor(TDMVelmora& dm, const RecurrenceDialogRequest& request);

    // Puts the item's pattern row in edit state (or inserts a new one) and
    // shows it in the controls.
    void Show();

    RecurrenceControls& controls() { return m_controls; }
    const RecurrenceControls& controls() const { return m_controls; }
    DataSet* patterns() const { return m_patterns; }
    bool taskMode() const { return m_request.taskMode; }
    QString caption() const { return m_caption; }
    int result() const { return m_result; }
    bool patternChanged() const { return m_patternChanged; }

    // A field of the pattern row as its bound edit shows it, and a typed
    // text written back (whole numbers only; anything else leaves the field).
    QString boundText(const QString& field) const;
    void setBoundText(const QString& field, const QString& text);
    int boundNumber(const QString& field) const;

    // The handler of the control with this tag; the caller has already put
    // the control's new value into controls() or the row. Ends with RefreshRange.
    void ControlClick(int tag);
    void RefreshRange();
    void StartPickerChanged(DateTime day);
    void EndPickerChanged(DateTime day);

    // The first failure's message; with showMessages it is shown in a
    // "Warning" box. Empty when the pattern is fine.
    QString ValidatePattern(bool showMessages);
    void Prepare();
    // Each returns whether the dialog closes.
    bool Ok();
    bool Remove();
    void Cancel();

private:
    void showPattern();
    void setField(const char* name, const QVariant& value);
    void storeFromDate(int type, bool keepInterval);
    void maskFromBoxes();
    void storeTimes(DateTime start, int minutes);
    void timesChanged(int tag);
    void deleteSeriesOccurrences(qint64 master);
    qint64 masterKey() const;
    DateTime startDay() const;

    RecurrenceDialogRequest m_request;
    DataSet* m_items;
    DataSet* m_patterns;
    DataSet* m_reminders;
    DataSet* m_exceptions;
    qint64 m_itemKey = 0;
    RecurrenceControls m_controls;
    QString m_caption = QStringLiteral("Task Recurrence");
    int m_result = 1;
    bool m_patternChanged = false;
};

} // namespace velmora
