#pragma once

#include <QDate>
#include <QString>

namespace quendra {

/// The history calendar's formats and the days each page shows. Weeks start on Monday.
class CalendarPage
{
public:
    enum class Format { month, twoWeeks, week };

    /// The days the calendar offers; others are shown disabled.
    static QDate firstDay() { return QDate(2016, 10, 1); }
    static QDate lastDay() { return QDate(2099, 9, 9); }
    static bool inRange(QDate day) { return day >= firstDay() && day <= lastDay(); }

    /// The page of format that holds focused: whole weeks, Monday to Sunday.
    static CalendarPage of(Format format, QDate focused);
    /// The focused day after moving one page (direction -1 or +1); the same day when that page
    /// would lie wholly outside the range.
    static QDate step(Format format, QDate focused, int direction);
    /// The label of a format on the format button.
    static QString label(Format format);
    /// The format a tap on the format button switches to: month, two weeks, week, month, ...
    static Format next(Format format);

    QDate first;
    QDate last;
    int dayCount() const { return int(first.daysTo(last)) + 1; }
    bool operator==(const CalendarPage &) const = default;
};

} // namespace quendra
