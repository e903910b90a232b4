/*
 * Holds what a calendar of completed tasks shows. The loaded list is split into per-day groups by
 * regroup(), and redraw() derives the day cells and the selected day's rows from those groups, the
 * format and the selected and focused days. Changes to these inputs end in redraw(), so the two
 * models and daysChanged stay in step.
 */
#include "browser_state.h"

#include "controllers/todo_controller.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

BrowserState::BrowserState(QObject *parent)
    : TodoStoreState(parent)
    , m_days(this)
    , m_dayTodos(this)
{
    const QDate today = Clock::instance().now().toLocal().date();
    m_selected = today;
    m_focused = today;
    redraw();
}

void BrowserState::attachStore(TodoController *store)
{
    // The history is read once per opening of the screen.
    if (store && !m_requested) {
        // Set before the call because the coroutine runs at once up to its first wait; a store
        // attached later then starts no second fetch.
        m_requested = true;
        _load();
    }
}

QCoro::Task<> BrowserState::_load()
{
    QPointer<BrowserState> self(this);
    QPointer<TodoController> store = m_store;
    if (!store)
        co_return;
    auto request = store->getCompletedTodos();
    const std::optional<TodoList> todos = co_await request;
    // The screen can be destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    if (!todos)
        showNeoSnack(u"提示"_s, u"网络连接失败"_s, true);
    // Without an answer the list becomes empty, and loading still ends, so the screen does not
    // stay in its waiting state.
    m_completed = todos.value_or(TodoList());
    m_loading = false;
    regroup();
    Q_EMIT loadingChanged();
}

bool BrowserState::canGoPreviousPage() const
{
    // A step that lands on the focused day itself means there is no page in that direction.
    return CalendarPage::step(m_format, m_focused, -1) != m_focused;
}

bool BrowserState::canGoNextPage() const
{
    return CalendarPage::step(m_format, m_focused, 1) != m_focused;
}

void BrowserState::moveSelection(int days)
{
    const QDate day = m_selected.addDays(days);
    if (!CalendarPage::inRange(day))
        return;
    m_selected = day;
    m_focused = day;
    redraw();
}

void BrowserState::selectCell(int row)
{
    if (row < 0 || row >= m_days.rowCount())
        return;
    const CalendarDayModel::Look look = m_days.lookAt(row);
    // Such cells have a valid row but ignore the tap; the selection stays where it was.
    if (look == CalendarDayModel::Look::disabled || look == CalendarDayModel::Look::outside)
        return;
    selectDay(m_days.dayAt(row));
}

void BrowserState::selectDay(QDate day)
{
    if (!day.isValid() || !CalendarPage::inRange(day))
        return;
    m_selected = day;
    m_focused = day;
    redraw();
}

void BrowserState::setFocused(QDate day)
{
    if (day == m_focused)
        return;
    m_focused = day;
    redraw();
}

void BrowserState::setFormat(CalendarPage::Format format)
{
    if (format == m_format)
        return;
    m_format = format;
    Q_EMIT formatChanged();
    redraw();
}

void BrowserState::removeTodo(qint64 id)
{
    // A task without an id never matches and stays in the list.
    const qsizetype removed = m_completed.removeIf([id](const TodoPtr &todo) { return todo->id && *todo->id == id; });
    if (removed > 0)
        regroup();
}

void BrowserState::regroup()
{
    m_groups = TodoController::groupTodosByDate(m_completed);
    redraw();
}

void BrowserState::redraw()
{
    CalendarDayModel::Inputs inputs;
    inputs.format = m_format;
    inputs.focused = m_focused;
    inputs.selected = m_selected;
    // Read anew on each redraw, so after midnight the next redraw marks the new day.
    inputs.today = Clock::instance().now().toLocal().date();
    for (const auto &group : std::as_const(m_groups))
        inputs.daysWithTasks.insert(group.first);
    m_days.update(inputs);

    // Stays empty when no group has the selected date, which clears the rows of the day shown
    // before.
    TodoList dayTodos;
    for (const auto &group : std::as_const(m_groups)) {
        if (group.first == m_selected) {
            dayTodos = group.second;
            break;
        }
    }
    m_dayTodos.setRows(dayTodos);
    Q_EMIT daysChanged();
}

} // namespace quendra
