/*
 * Holds the task list, the focused task, the balance, the tips and some home screen state, and
 * sends task changes to the backend. Snapshots are fetched by SnapshotSync, which hands this store
 * its part through applySnapshot. Completing a task chains several steps: clear the focus, send
 * the update, announce the completion, then draw and pay a reward through RewardController.
 * AppStores must hand over both partners after construction; until then fetches do nothing and
 * rewards reach no backend. Coroutines check a QPointer after each wait before touching members.
 */
#include "todo_controller.h"

#include "json_writer.h"
#include "log.h"
#include "net/backend_api.h"
#include "platform/clock.h"
#include "reward_controller.h"
#include "settings/app_settings.h"
#include "snapshot_sync.h"
#include "store_registry.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace quendra {

TodoController::TodoController(QObject *parent)
    : QObject(parent)
    , m_homeMinimalMode(AppSettings::instance().minimalMode())
{ }

TodoController *TodoController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoController>();
}

void TodoController::assignFocusTodo(TodoPtr todo)
{
    // Compares the pointers, not the contents: another object for the same task counts as a new
    // focus and is signalled.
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
    // Saved before the comparison, so the setting is written even when the mode shown here is
    // already the same.
    AppSettings::instance().setMinimalMode(minimal);
    if (m_homeMinimalMode == minimal)
        return;
    m_homeMinimalMode = minimal;
    Q_EMIT homeMinimalModeChanged();
}

void TodoController::setRewardStore(RewardController *rewards)
{
    m_rewards = rewards;
}

void TodoController::setSnapshotSync(SnapshotSync *sync)
{
    m_sync = sync;
}

QCoro::Task<> TodoController::fetchAllTodos()
{
    if (m_sync)
        co_await m_sync->fetchAllTodos();
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::getMyData()
{
    // Without a sync the answer looks the same as a failed fetch.
    if (!m_sync)
        co_return std::nullopt;
    co_return co_await m_sync->getMyData();
}

QCoro::Task<> TodoController::fetchLocal()
{
    if (m_sync)
        co_await m_sync->fetchLocal();
}

void TodoController::_updateUIWithData(const MyDataResponse &data)
{
    // Through the sync the data reaches the other stores and the current user too; without it,
    // only this store is filled.
    if (m_sync)
        m_sync->apply(data);
    else
        applySnapshot(data);
}

void TodoController::applySnapshot(const MyDataResponse &data)
{
    // The list is replaced first because the focus below is looked up in it.
    m_todos.replaceAll(data.items);
    setPoints(data.user ? data.user->points : 0);
    if (data.user) {
        const TodoPtr focus = m_todos.findById(data.user->focusItemId);
        // A focus id that is not in the list, or whose task is already completed, leaves no focus.
        assignFocusTodo(focus && !focus->isCompleted() ? focus : nullptr);
    }
    setTips(data.user ? data.user->tips : QList<Tip>());
    setIsTipVisible(true);
}

void TodoController::clearAccount()
{
    m_todos.clear();
    assignFocusTodo(nullptr);
    // The next account on this machine must not see this one's balance or tips either.
    setPoints(0);
    setTips({});
    // Nor open on the tab the last one left.
    setCurrentTabIndex(0);
}

QCoro::Task<bool> TodoController::createTodo(TodoList todos)
{
    // Callers that need the created tasks with their ids use createTodoAndReturn; here only
    // success is kept.
    std::optional<TodoList> created = co_await createTodoAndReturn(std::move(todos));
    co_return created.has_value();
}

QCoro::Task<std::optional<TodoList>> TodoController::createTodoAndReturn(TodoList todos)
{
    QPointer<TodoController> self(this);
    auto request = BackendClient::instance().call(api::createTodos, { .body = todosToJson(todos) });
    auto result = co_await request;
    // The backend's tasks are appended, not the ones passed in. If the store is gone, the caller
    // still gets them.
    if (result && self)
        m_todos.append(*result);
    co_return std::move(result.value);
}

QCoro::Task<bool> TodoController::updateTodo(TodoPtr todo, bool isRefresh)
{
    // Without an id there is no path to send to; the task was never created.
    if (!todo || !todo->id) {
        logLine(api::updateTodo.logPrefix.toString() + u"Exception: Todo has no id"_s);
        co_return false;
    }
    QPointer<TodoController> self(this);
    const qint64 id = *todo->id;
    auto request = BackendClient::instance().call(api::updateTodo, { .id = id, .body = todo->toJson() });
    const auto result = co_await request;
    if (!result)
        co_return false;
    if (self) {
        // The row is looked up after the wait because the list may have changed: a task at row 3
        // when sent can be at row 2 when answered. If it has left the list, the update still
        // counts as done.
        const int row = m_todos.indexOfId(id);
        if (row >= 0) {
            m_todos.replaceAt(row, todo);
            // An extra change notice on top of replacing the row, for callers that want the whole
            // list refreshed.
            if (isRefresh)
                m_todos.notifyChanged();
        }
    }
    co_return true;
}

QCoro::Task<bool> TodoController::deleteTodo(qint64 id)
{
    QPointer<TodoController> self(this);
    auto request = BackendClient::instance().call(api::deleteTodo, { .id = id });
    const auto result = co_await request;
    if (!result)
        co_return false;
    if (self) {
        // Matched by id, not by a row remembered from before the wait, so changes made meanwhile
        // do no harm.
        m_todos.removeIf([id](const TodoPtr &t) { return t->id == id; });
        // The focus holds its own pointer and would otherwise keep showing the deleted task.
        if (m_focusTodo && m_focusTodo->id == id)
            assignFocusTodo(nullptr);
    }
    co_return true;
}

QCoro::Task<bool> TodoController::updateIndex(QList<QPair<qint64, int>> indices)
{
    JsonWriter w;
    // One object from task id to position: the pairs (12, 0) and (7, 1) give {"12":0,"7":1}. The
    // local list is not reordered here.
    w.beginObject();
    for (const auto &[id, index] : std::as_const(indices))
        w.field(QString::number(id), index);
    w.endObject();
    auto request = BackendClient::instance().call(api::updateIndex, { .body = w.take() });
    const auto result = co_await request;
    co_return bool(result);
}

QCoro::Task<bool> TodoController::setFocusTodo(qint64 id)
{
    // The focus changes at once, before the backend answers, and is not put back on failure. An id
    // that no task has, such as the -1 sent by CompeleteTask, clears it.
    assignFocusTodo(m_todos.findById(id));
    QPointer<TodoController> self(this);
    auto request = BackendClient::instance().call(api::setFocus, { .body = QByteArray::number(id) });
    const auto result = co_await request;
    if (!result)
        co_return false;
    // Stamped on the backend's clock; reaches the backend with the task's next update.
    if (self && m_focusTodo && !m_focusTodo->startTime)
        m_focusTodo->startTime = Clock::instance().now().addSecs(-kBackendClockOffsetSecs);
    co_return true;
}

QCoro::Task<std::optional<TodoList>> TodoController::getCompletedTodos()
{
    auto request = BackendClient::instance().call(api::getCompletedTodos);
    auto result = co_await request;
    // Keeps two failures apart: no connection gives nothing, while a refusal gives an empty list.
    if (result.isNetworkFailure())
        co_return std::nullopt;
    co_return result.value.value_or(TodoList());
}

QCoro::Task<bool> TodoController::CompeleteTask(TodoPtr todo)
{
    // Nothing to complete counts as success, with no signal and no reward.
    if (!todo)
        co_return true;
    QPointer<TodoController> self(this);
    // Not awaited: the local focus is cleared before the call first suspends, and the backend's
    // answer does not matter here.
    setFocusTodo(-1);
    // Must be set before updateTodo, which writes the task to JSON as soon as it is called.
    todo->completeTime = Clock::instance().now();
    // Paid even when the update failed; the store has logged that.
    co_await updateTodo(todo);
    if (!self)
        co_return true;
    // Counted after the completion time is set and the update has been waited for, so the list is
    // in its latest state.
    const int comboCount = _getComboCount();
    const rewards::TaskPay pay = rewards::taskPay(todo->level, comboCount);
    // Sent before the reward so that the screen steps back first; the celebration starts later, on
    // rewardPaid.
    Q_EMIT taskCompleted(todo);
    SmallReward reward;
    reward.min = int(pay.min);
    reward.max = int(pay.max);
    reward.comboCount = comboCount;
    reward.isTaskCompletion = true;
    // Not awaited, so the caller gets its answer while the payment may still be under way.
    smallReward(reward);
    co_return true;
}

QCoro::Task<> TodoController::smallReward(SmallReward reward)
{
    QPointer<TodoController> self(this);
    // The amount is drawn here, within the reward's min and max, and the backend is only told the
    // result.
    const qint64 points = rewards::drawAmount(reward.min, reward.max, Random::instance());
    qint64 total = 0;
    if (m_rewards)
        total = co_await m_rewards->addPoints(points);
    if (!self)
        co_return;
    // Read after the wait and before setPoints, so it is the balance shown just before the
    // payment. With 100 shown, 15 drawn and a total of 115 returned, points become 115 and
    // rewardPaid carries 100 and 115.
    const qint64 fromPoints = m_points;
    // 0 is the reward store's failure answer: the total stays as it is.
    if (total != 0)
        setPoints(total);
    Q_EMIT rewardPaid(fromPoints, fromPoints + points, reward);
}

int TodoController::_getComboCount() const
{
    return rewards::comboCount(m_todos.items());
}

// Groups completed tasks by local calendar day, newest day first; within a day they keep the order
// of the input.
QList<QPair<QDate, TodoList>> TodoController::groupTodosByDate(const TodoList &todos)
{
    QMap<QDate, TodoList> groups;
    for (const TodoPtr &todo : todos) {
        // A task without a completion time belongs to no day and is left out.
        if (!todo->completeTime)
            continue;
        const DateTime &done = *todo->completeTime;
        // UTC times are converted before the date is taken: 23:30 UTC is 07:30 the next day at
        // UTC+8, and the task belongs to that day.
        groups[(done.isUtc() ? done.toLocal() : done).date()].append(todo);
    }
    QList<QPair<QDate, TodoList>> out;
    out.reserve(groups.size());
    // QMap sorts its days upwards, so walking back from the end gives the newest first. The step
    // back comes before the read because end() holds no entry; an empty map skips the loop.
    for (auto it = groups.end(); it != groups.begin();) {
        --it;
        out.append({ it.key(), it.value() });
    }
    return out;
}

} // namespace quendra
