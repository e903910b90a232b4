#include "calendar_page.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
QDate mondayOf(QDate day)
{
    return day.addDays(1 - day.dayOfWeek());
}
} // namespace

CalendarPage CalendarPage::of(Format format, QDate focused)
{
    switch (format) {
    case Format::month: {
        const QDate start(focused.year(), focused.month(), 1);
        const QDate end = start.addMonths(1).addDays(-1);
        return { mondayOf(start), mondayOf(end).addDays(6) };
    }
    case Format::twoWeeks: {
        // Pages are counted from the range's first week, so a tap on the second week keeps the
        // page where it is.
        const QDate anchor = mondayOf(firstDay());
        const qint64 weeks = anchor.daysTo(mondayOf(focused)) / 7;
        const qint64 even = weeks - (((weeks % 2) + 2) % 2);
        const QDate start = anchor.addDays(even * 7);
        return { start, start.addDays(13) };
    }
    case Format::week:
        break;
    }
    const QDate start = mondayOf(focused);
    return { start, start.addDays(6) };
}

QDate CalendarPage::step(Format format, QDate focused, int direction)
{
    QDate moved;
    switch (format) {
    case Format::month:
        moved = QDate(focused.year(), focused.month(), 1).addMonths(direction);
        break;
    case Format::twoWeeks:
        moved = focused.addDays(14 * direction);
        break;
    case Format::week:
        moved = focused.addDays(7 * direction);
        break;
    }
    // A month is reachable when its own days meet the range; the neighbouring days its page
    // shows do not count.
    const CalendarPage page
        = format == Format::month ? CalendarPage { moved, moved.addMonths(1).addDays(-1) } : of(format, moved);
    if (page.last < firstDay() || page.first > lastDay())
        return focused;
    if (moved < firstDay())
        return firstDay();
    if (moved > lastDay())
        return lastDay();
    return moved;
}

QString CalendarPage::label(Format format)
{
    switch (format) {
    case Format::month:
        return u"月"_s;
    case Format::twoWeeks:
        return u"两周"_s;
    case Format::week:
        break;
    }
    return u"周"_s;
}

CalendarPage::Format CalendarPage::next(Format format)
{
    switch (format) {
    case Format::month:
        return Format::twoWeeks;
    case Format::twoWeeks:
        return Format::week;
    case Format::week:
        break;
    }
    return Format::month;
}

} // namespace quendra
