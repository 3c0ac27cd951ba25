#pragma once
// The texts and tables of the sample set: people, places, subjects, bodies
// and the plans of its series, as datastore/demo_data.json holds them. The
// file is built into the data store, so every program that can create a
// database can fill it; demo_data.cpp turns these tables into rows.

#include "datastore/demo_day.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace velmora {

struct DemoRegion {
    QString name;
    QString description;
    int color = 0;
    double laborTax = 0;
    double expenseTax = 0;
};

struct DemoPlace {
    QString name;
    QString description;
    int region = 0; // index into DemoSample::regions
};

struct DemoUser {
    QString name;
    QString number;
    QString jobTitle;
    QString mail;
    int color = 0;
    int icon = 0;
    bool female = false;
    QString workType;
    double workDays = 0;
    double workHours = 0;
};

struct DemoPerson {
    QString first;
    QString last;
};

struct DemoContacts {
    QList<DemoPerson> people;
    QStringList companies;
    QStringList jobTitles;
    QStringList cities;
    QStringList streets;
    QStringList categories;
    QString country;
    QString telephone; // %1: the number
    QString mailDomain;
    QString webPage;   // followed by the company's first word
    QString body;
};

struct DemoReminderTargets {
    QString mailTo;
    QString sound;
    QString program;
    QString popupActions;
};

// A holiday kept every year on a date, on the Instance-th weekday of a
// month, or once on a day counted from today.
struct DemoHoliday {
    QString name;
    QString region;
    int month = 0;
    int day = 0;
    int instance = 0;
    int weekday = 0; // Qt numbering, Monday 1
    DemoDay date;
    bool available = true;
};

struct DemoHolidays {
    QList<DemoHoliday> everyYearOn;
    QList<DemoHoliday> weekdayOfMonth;
    QList<DemoHoliday> onceOn;
};

// A single item: minutes long, or whole days for all-day events.
struct DemoItemPlan {
    QString subject;
    QString body;
    int length = 0;
    QString category;
};

struct DemoAppointments {
    QList<DemoItemPlan> weekdays;
    QList<DemoItemPlan> weekends;
    QList<DemoItemPlan> allDay;
    QList<int> reminderMinutes;
    QString agenda; // rich text
};

struct DemoTasks {
    QStringList subjects;
    QStringList categories;
    QStringList companies;
    QString billingInformation; // %1: a project number
    QString mileage;            // %1: kilometres
    QString body;
    QList<int> reminderMinutes;
};

struct DemoToDoItems {
    QStringList steps;
    QString description;
};

// An occurrence of a series that was deleted or moved: the first one on or
// after a day counted from today.
struct DemoException {
    DemoDay firstFrom;
    bool deleted = false;
    int movedMinutes = 0;
};

// The stored RecurrenceType values.
enum class DemoRecurrence { Daily = 0, Weekly = 1, Monthly = 2, MonthNth = 3, Yearly = 5, YearNth = 6 };

struct DemoSeriesPlan {
    QString subject;
    QString body;
    bool isTask = false;
    QString category;
    DemoRecurrence recurrence = DemoRecurrence::Daily;
    int interval = 1;
    int dayOfWeekMask = 0; // Sunday 1, Monday 2 ... Saturday 64; 0: the first occurrence's
    int dayOfMonth = 0;    // 0: the pattern start's where the rule needs it, else the first occurrence's
    int instance = 0;      // 1..4, 5 the last; 0: the first occurrence's
    QTime startTime;
    int duration = 30;
    bool allDay = false;
    DemoDay patternStart;
    bool endsAfterOccurrences = false;
    int occurrences = 10;
    bool endsOnDate = false;
    DemoDay patternEnd;
    bool regenerate = false;
    int reminderMethod = 0; // 0: no reminder
    int reminderMinutes = 15;
    QList<DemoException> exceptions;
};

struct DemoNote {
    QString subject;
    QString body;
    QString category;
};

struct DemoSample {
    QList<int> labelColors;
    DemoReminderTargets reminders;
    QList<DemoRegion> regions;
    QList<DemoPlace> places;
    QList<DemoUser> users;
    DemoContacts contacts;
    DemoHolidays holidays;
    DemoAppointments appointments;
    DemoTasks tasks;
    DemoToDoItems toDoItems;
    QList<DemoSeriesPlan> series;
    QString movedOccurrence; // %1: the subject
    QList<int> noteColors;
    QList<DemoNote> notes;
};

// The built-in sample. Raises velmora::Exception, naming the faulty entry,
// when the built-in file is missing or damaged.
DemoSample loadDemoSample();

// The sample from the text of a demo_data.json; raises as loadDemoSample.
DemoSample parseDemoSample(const QByteArray& json);

// Colours in the stored layout: low byte red, then green, then blue.
constexpr int demoColor(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

// The ReminderMethod bits the sample uses.
inline constexpr int kDemoWayWindow = 1;
inline constexpr int kDemoWaySpeech = 2;
inline constexpr int kDemoWayAgent = 4;
inline constexpr int kDemoWayMail = 8;
inline constexpr int kDemoWaySound = 16;
inline constexpr int kDemoWayProgram = 32;
inline constexpr int kDemoWayPopup = 64;

} // namespace velmora
