#pragma once
// The seven day boxes of the work week: box k stands for the day k places
// after the chosen first day, so the boxes always read in week order.

#include <QString>
#include <QStringList>

#include <array>

namespace velmora {

// "Sunday" ... "Saturday", the first-day list in its order.
QStringList firstDayOfWeekNames();

class WorkWeekDays {
public:
    // firstDay: 0 Sunday ... 6 Saturday.
    explicit WorkWeekDays(int firstDay = 0) : m_firstDay(firstDay) {}

    int firstDay() const { return m_firstDay; }
    // Relabels the boxes for the new first day; the same days stay ticked.
    void setFirstDay(int firstDay);

    // The day (0 Sunday ... 6 Saturday) box k stands for, and its "Sun" ... "Sat".
    int dayOfBox(int box) const { return (m_firstDay + box) % 7; }
    QString label(int box) const;
    QStringList labels() const;

    bool isTicked(int box) const { return m_ticked[std::size_t(box)]; }
    void setTicked(int box, bool ticked) { m_ticked[std::size_t(box)] = ticked; }

    // The weekday mask (bit 0 Sunday ... bit 6 Saturday) of the ticked boxes.
    int mask() const;
    void setMask(int mask);

private:
    int m_firstDay = 0;
    std::array<bool, 7> m_ticked{};
};

} // namespace velmora
