#pragma once

#include "features/calendar/calendar_day_model.h"
#include "features/calendar/calendar_page.h"
#include "features/tasks/task_section_model.h"
#include "features/tasks/todo_store_state.h"
#include "todo.h"

#include <QCoroTask>
#include <QDate>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The completed-task calendar's state: its own copy of the completed tasks (fetched once when
/// it gets the store), the selected and focused days, the format, the cells of the shown page
/// and the selected day's tasks.
class BrowserState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    /// The selected day as yyyy-MM-dd (the top bar's title).
    Q_PROPERTY(QString selectedDayText READ selectedDayText NOTIFY daysChanged)
    /// The focused day as yyyy-MM-dd (the calendar header's title).
    Q_PROPERTY(QString focusedDayText READ focusedDayText NOTIFY daysChanged)
    Q_PROPERTY(bool monthFormat READ monthFormat NOTIFY formatChanged)
    /// The label of the format a tap on the format button switches to.
    Q_PROPERTY(QString formatButtonText READ formatButtonText NOTIFY formatChanged)
    Q_PROPERTY(bool canGoPreviousPage READ canGoPreviousPage NOTIFY daysChanged)
    Q_PROPERTY(bool canGoNextPage READ canGoNextPage NOTIFY daysChanged)
    Q_PROPERTY(quendra::CalendarDayModel *days READ days CONSTANT)
    /// The selected day's completed tasks.
    Q_PROPERTY(quendra::TaskSectionModel *dayTodos READ dayTodos CONSTANT)

public:
    explicit BrowserState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString selectedDayText() const { return m_selected.toString(Qt::ISODate); }
    QString focusedDayText() const { return m_focused.toString(Qt::ISODate); }
    bool monthFormat() const { return m_format == CalendarPage::Format::month; }
    CalendarPage::Format format() const { return m_format; }
    QString formatButtonText() const { return CalendarPage::label(CalendarPage::next(m_format)); }
    bool canGoPreviousPage() const;
    bool canGoNextPage() const;
    CalendarDayModel *days() { return &m_days; }
    TaskSectionModel *dayTodos() { return &m_dayTodos; }
    QDate selectedDay() const { return m_selected; }
    QDate focusedDay() const { return m_focused; }
    const TodoList &completedTodos() const { return m_completed; }

    /// The top bar's arrows: the day before or after the selected one; the calendar follows.
    Q_INVOKABLE void previousDay() { moveSelection(-1); }
    Q_INVOKABLE void nextDay() { moveSelection(1); }
    /// A tapped cell (a row of days).
    Q_INVOKABLE void selectCell(int row);
    void selectDay(QDate day);
    /// The calendar header's chevrons: one page back or on.
    Q_INVOKABLE void previousPage() { setFocused(CalendarPage::step(m_format, m_focused, -1)); }
    Q_INVOKABLE void nextPage() { setFocused(CalendarPage::step(m_format, m_focused, 1)); }
    Q_INVOKABLE void showWeek() { setFormat(CalendarPage::Format::week); }
    Q_INVOKABLE void showMonth() { setFormat(CalendarPage::Format::month); }
    /// The format button: month, two weeks, week, month, ...
    Q_INVOKABLE void cycleFormat() { setFormat(CalendarPage::next(m_format)); }
    void setFormat(CalendarPage::Format format);
    /// A card's change callback: the task left the history (deleted or marked not completed).
    Q_INVOKABLE void removeTodo(qint64 id);

    /// Fetches the completed tasks once; a request without an answer shows an empty history
    /// and says so.
    QCoro::Task<> _load();

Q_SIGNALS:
    void loadingChanged();
    void daysChanged();
    void formatChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    void moveSelection(int days);
    void setFocused(QDate day);
    void regroup();
    void redraw();

    bool m_loading = true;
    bool m_requested = false;
    TodoList m_completed;
    QList<QPair<QDate, TodoList>> m_groups;
    QDate m_selected;
    QDate m_focused;
    CalendarPage::Format m_format = CalendarPage::Format::week;
    CalendarDayModel m_days;
    TaskSectionModel m_dayTodos;
};

} // namespace quendra
