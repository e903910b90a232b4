#include "todo_controller.h"

#include "log.h"
#include "platform/clock.h"
#include "settings/app_settings.h"
#include "store_registry.h"

using namespace Qt::StringLiterals;

namespace quendra {

TodoController::TodoController(QObject *parent)
    : QObject(parent)
    , m_homeMinimalMode(AppSettings::instance().minimalMode())
{
}

TodoController *TodoController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoController>();
}

void TodoController::assignFocusTodo(TodoPtr todo)
{
    if (m_focusTodo == todo)
        return;
    m_focusTodo = std::move(todo);
    Q_EMIT focusTodoChanged();
}

void TodoController::setCurrentTabIndex(int index)
{
    if (m_currentTabIndex == index)
        return;
    m_currentTabIndex = index;
    Q_EMIT currentTabIndexChanged();
}

void TodoController::setIsDecomposing(bool decomposing)
{
    if (m_isDecomposing == decomposing)
        return;
    m_isDecomposing = decomposing;
    Q_EMIT isDecomposingChanged();
}

void TodoController::setPoints(qint64 points)
{
    if (m_points == points)
        return;
    m_points = points;
    Q_EMIT pointsChanged();
}

void TodoController::setIsTipVisible(bool visible)
{
    if (m_isTipVisible == visible)
        return;
    m_isTipVisible = visible;
    Q_EMIT isTipVisibleChanged();
}

void TodoController::setCurrentTipIndex(int index)
{
    if (m_currentTipIndex == index)
        return;
    m_currentTipIndex = index;
    Q_EMIT currentTipIndexChanged();
}

void TodoController::setHomeMinimalMode(bool minimal)
{
    AppSettings::instance().setMinimalMode(minimal);
    if (m_homeMinimalMode == minimal)
        return;
    m_homeMinimalMode = minimal;
    Q_EMIT homeMinimalModeChanged();
}

// The backend operations below are filled in with the protocol client.

QCoro::Task<> TodoController::fetchAllTodos()
{
    const qint64 started = Clock::instance().monotonicMs();
    logLine(u"fetchAllTodos took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
    co_return;
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::getMyData()
{
    co_return std::nullopt;
}

QCoro::Task<> TodoController::fetchLocal()
{
    co_return;
}

QCoro::Task<bool> TodoController::createTodo(TodoList)
{
    co_return false;
}

QCoro::Task<std::optional<TodoList>> TodoController::createTodoAndReturn(TodoList)
{
    co_return std::nullopt;
}

QCoro::Task<bool> TodoController::updateTodo(TodoPtr, bool)
{
    co_return false;
}

QCoro::Task<bool> TodoController::deleteTodo(qint64)
{
    co_return false;
}

QCoro::Task<bool> TodoController::updateIndex(QList<QPair<qint64, int>>)
{
    co_return false;
}

QCoro::Task<bool> TodoController::setFocusTodo(qint64)
{
    co_return false;
}

QCoro::Task<TodoList> TodoController::getCompletedTodos()
{
    co_return TodoList();
}

QList<QPair<QDate, TodoList>> TodoController::groupTodosByDate(const TodoList &)
{
    return {};
}

void TodoController::_updateUIWithData(const MyDataResponse &) {}

QCoro::Task<> TodoController::_saveToLocalStorage(const MyDataResponse &)
{
    co_return;
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::_loadFromLocalStorage()
{
    co_return std::nullopt;
}

} // namespace quendra
