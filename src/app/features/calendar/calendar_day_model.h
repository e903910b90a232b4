#pragma once

#include "calendar_page.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The day cells of the history calendar's current page, Monday to Sunday row by row, each with
/// the look its first matching rule gives it.
class CalendarDayModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by BrowserState")

public:
    /// How a cell is drawn, in the order the rules are tried.
    enum class Look {
        disabled, ///< outside the calendar's range: light grey
        selected, ///< white on a filled circle
        today, ///< in a pale rounded square
        outside, ///< a neighbouring month's day in month view: nothing
        active, ///< a day with completed tasks: dark
        faint, ///< a day without: very faint
    };
    Q_ENUM(Look)

    enum Role { DayRole = Qt::UserRole + 1, LookRole, WeekendRole, KeyRole };

    /// What the cells are drawn from.
    struct Inputs
    {
        CalendarPage::Format format = CalendarPage::Format::week;
        QDate focused;
        QDate selected;
        QDate today;
        QSet<QDate> daysWithTasks;
        bool operator==(const Inputs &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Redraws the cells; keeps the rows when the page shows the same days.
    void update(const Inputs &inputs);

    QDate dayAt(int row) const;
    Look lookAt(int row) const;
    const CalendarPage &page() const { return m_page; }

    static Look lookOf(QDate day, const Inputs &inputs);

private:
    Inputs m_inputs;
    CalendarPage m_page;
};

} // namespace quendra
