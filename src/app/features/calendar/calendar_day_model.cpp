/*
 * Presents one calendar page as a flat list in which row n is the page's first day plus n. Nothing
 * is stored per cell: the date comes from the row and the look from the last inputs, both set in
 * update.
 */
#include "calendar_day_model.h"

using namespace Qt::StringLiterals;

namespace quendra {

int CalendarDayModel::rowCount(const QModelIndex &parent) const
{
    // Until the first update the page has no valid first day, and the list is empty.
    return parent.isValid() || !m_page.first.isValid() ? 0 : m_page.dayCount();
}

QVariant CalendarDayModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QDate day = dayAt(index.row());
    switch (Role(role)) {
    case DayRole:
        return day.day();
    case LookRole:
        return int(lookOf(day, m_inputs));
    case WeekendRole:
        // Qt numbers the days from Monday as 1 to Sunday as 7, so this holds for 6 and 7.
        return day.dayOfWeek() >= Qt::Saturday;
    case KeyRole:
        return day.toString(Qt::ISODate);
    }
    return {};
}

QHash<int, QByteArray> CalendarDayModel::roleNames() const
{
    return { { DayRole, "day" }, { LookRole, "look" }, { WeekendRole, "weekend" }, { KeyRole, "dateKey" } };
}

void CalendarDayModel::update(const Inputs &inputs)
{
    if (inputs == m_inputs && m_page.first.isValid())
        return;
    const CalendarPage page = CalendarPage::of(inputs.format, inputs.focused);
    // The same days mean that only looks can differ, so delegates survive when another day of the
    // page is selected. Another week needs a reset.
    if (page == m_page) {
        m_inputs = inputs;
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), { LookRole });
        return;
    }
    beginResetModel();
    m_inputs = inputs;
    m_page = page;
    endResetModel();
}

QDate CalendarDayModel::dayAt(int row) const
{
    return m_page.first.addDays(row);
}

CalendarDayModel::Look CalendarDayModel::lookAt(int row) const
{
    return lookOf(dayAt(row), m_inputs);
}

CalendarDayModel::Look CalendarDayModel::lookOf(QDate day, const Inputs &inputs)
{
    if (!CalendarPage::inRange(day))
        return Look::disabled;
    if (day == inputs.selected)
        return Look::selected;
    if (day == inputs.today)
        return Look::today;
    // Week and two-week pages skip this rule, so their days from a neighbouring month still show
    // whether they have tasks.
    if (inputs.format == CalendarPage::Format::month
        && (day.month() != inputs.focused.month() || day.year() != inputs.focused.year()))
        return Look::outside;
    return inputs.daysWithTasks.contains(day) ? Look::active : Look::faint;
}

} // namespace quendra
