#pragma once
// Writes the sample into a new database: the tables of demo_data.json turned
// into rows, with days, owners, places and reminders picked around a given
// day. Every pick comes from one seeded generator, so the same day gives the
// same rows only while the picks keep their number and order.
//
// demo_writer.cpp holds the picks and the columns items share;
// demo_reference_rows.cpp the regions, places, resources, contacts and
// holidays; demo_item_rows.cpp the single appointments, tasks and notes;
// demo_series_rows.cpp the series and their changed occurrences.

#include "datastore/demo_data.h"
#include "datastore/demo_row.h"
#include "datastore/demo_sample.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

struct sqlite3;

namespace velmora {

class DemoWriter {
public:
    DemoWriter(sqlite3* db, DateTime today);

    DemoDataSummary write();

private:
    struct Place {
        qint64 id = 0;
        QString name;
    };

    // No label: white.
    static constexpr int kWhite = demoColor(255, 255, 255);

    static DateTime at(const QDate& date, const QTime& time)
    {
        return DateTime::fromDate(date).addMsecs(time.msecsSinceStartOfDay());
    }
    static QString sortedCategories(QStringList names);

    int pick(int count) { return int(m_rng.bounded(count)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    const T& oneOf(const QList<T>& list)
    {
        return list[pick(int(list.size()))];
    }
    DateTime stampFor(const DateTime& start);
    qint64 someUser() { return m_users.isEmpty() || chance(40) ? m_reservedUser : oneOf(m_users); }
    int someImportance();
    QString someContacts();
    int someReminderMethod(bool past);

    void placeAndOwner(DemoRow& row);
    static void importance(DemoRow& row, int value);
    qint64 addReminder(const DateTime& start, int method, int minutes, bool recurring = false,
                       const DateTime& nextStart = {});
    static QString reminderInfo(const DateTime& due, int minutes);
    void linkReminder(DemoRow& row, qint64 reminderId, const DateTime& due, int minutes);
    void addToDoItems(qint64 owner, bool isTask, bool finished, int count);

    void addRegionsAndPlaces();
    void addResources();
    void addContacts();
    void addHoliday(DemoRow row);
    void addHolidays();

    void addAppointments();
    void addAppointment(const DemoItemPlan& plan, const DateTime& start);
    void addAllDayEvent(const DemoItemPlan& plan, const DateTime& day);
    void addTasks();
    void addNotes();

    static DateTime occurrenceStart(const DemoSeriesPlan& plan, const QDate& day);
    void addSeries();
    DemoRow itemRow(const DemoSeriesPlan& plan, const DateTime& start);
    void addOccurrence(qint64 masterId, const DemoSeriesPlan& plan, const QDate& day, int state, int shiftMinutes);

    const DemoSample m_sample;
    sqlite3* m_db;
    DateTime m_today;
    QDate m_date;
    QRandomGenerator m_rng;
    DemoDataSummary m_summary;
    qint64 m_nonePlace = 0;
    qint64 m_reservedUser = 0;
    QList<qint64> m_users;
    QList<Place> m_places;
    QStringList m_contacts;
};

} // namespace velmora
