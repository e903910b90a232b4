/*
 * Holds the tasks, focus, balance and tips on show, and turns user actions into journal entries
 * for the outbox. Creating, updating and deleting record the entry first and touch the list only
 * once the outbox has taken it, so true means recorded, not confirmed by the backend. State comes
 * back through the snapshot sync, whose signals drive applySnapshot, remapId and setPoints. The
 * outbox must be set before a write can succeed, and the reward store before a payout can.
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
#include "sync/change_outbox.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace quendra {

TodoController::TodoController(QObject *parent)
    : QObject(parent)
    , m_homeMinimalMode(AppSettings::instance().minimalMode())
{ }

// QML gets the instance already in the registry, or null when none was registered yet; neither
// engine argument is used.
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
    // Stored before the comparison, so the preference is written even when the member already has
    // this value.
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
    // Drops the old connections first: setting the same sync twice would otherwise run each slot
    // twice per signal.
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = sync;
    if (!sync)
        return;
    connect(sync, &SnapshotSync::showing, this, &TodoController::applySnapshot);
    connect(sync, &SnapshotSync::taskIdAssigned, this, &TodoController::remapId);
    connect(sync, &SnapshotSync::balanceSettled, this, &TodoController::setPoints);
}

void TodoController::setOutbox(ChangeOutbox *outbox)
{
    m_outbox = outbox;
}

QString TodoController::account() const
{
    return m_outbox ? m_outbox->account() : QString();
}

TodoPtr TodoController::findById(qint64 id) const
{
    // A caller may still hold an id made here after the list has moved to the backend's one. The
    // direct lookup then misses, and the outbox translates the old id for a second try.
    if (TodoPtr found = m_todos.findById(id))
        return found;
    return isLocalId(id) && m_outbox ? m_todos.findById(m_outbox->resolve(id)) : nullptr;
}

void TodoController::remapId(qint64 from, qint64 to)
{
    m_todos.remapId(from, to);
    // Compares with the new id because the list was renumbered just above. The focus is still the
    // same task, so assignFocusTodo would see no change and the signal is sent here.
    if (m_focusTodo && m_focusTodo->id == to)
        Q_EMIT focusTodoChanged();
}

QCoro::Task<> TodoController::fetchAllTodos()
{
    if (m_sync)
        co_await m_sync->fetchAllTodos();
}

QCoro::Task<> TodoController::catchUp()
{
    if (m_sync)
        co_await m_sync->catchUp();
}

QCoro::Task<std::optional<MyDataResponse>> TodoController::getMyData()
{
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
    // With a sync, the data becomes the server's state and returns through the showing signal to
    // applySnapshot, with the waiting changes on top. Without one it is shown as it is.
    if (m_sync)
        m_sync->applyServerState(data);
    else
        applySnapshot(data);
}

void TodoController::applySnapshot(const MyDataResponse &data)
{
    // The list goes first, since the focus task is looked up in it below. Data without a user
    // zeroes the balance and empties the tips but leaves the focus alone.
    m_todos.syncTo(data.items);
    setPoints(data.user ? data.user->points : 0);
    if (data.user) {
        const TodoPtr focus = m_todos.findById(data.user->focusItemId);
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

QCoro::Task<bool> TodoController::createTodo(TodoList todos, QString account)
{
    std::optional<TodoList> created = co_await createTodoAndReturn(std::move(todos), std::move(account));
    co_return created.has_value();
}

QCoro::Task<std::optional<TodoList>> TodoController::createTodoAndReturn(TodoList todos, QString account)
{
    if (!m_outbox || todos.isEmpty())
        co_return std::nullopt;
    JournalEntry entry;
    entry.op = JournalOp::createTodos;
    entry.account = account;
    // The backend gives the ids; the tasks go without one and show with one made here meanwhile.
    TodoList sent;
    for (const TodoPtr &todo : std::as_const(todos)) {
        // The copy without an id goes into the body while the caller's own object gets the local
        // id. Both lists are filled in the same order, so the nth local id belongs to the nth task
        // sent.
        TodoPtr copy = todo->clone();
        copy->id.reset();
        sent.append(copy);
        todo->id = m_outbox->newLocalId();
        entry.localIds.append(*todo->id);
    }
    entry.body = todosToJson(sent);
    if (!m_outbox->record({ entry }))
        co_return std::nullopt;
    // Tasks meant for another account are recorded but not shown; an empty account counts as the
    // current one.
    if (account.isEmpty() || account == m_outbox->account())
        m_todos.append(todos);
    co_return todos;
}

QCoro::Task<bool> TodoController::updateTodo(TodoPtr todo, bool isRefresh)
{
    // Without an id there is no path to send to; the task was never created.
    if (!todo || !todo->id) {
        logLine(api::updateTodo.logPrefix.toString() + u"Exception: Todo has no id"_s);
        co_return false;
    }
    if (!m_outbox)
        co_return false;
    const qint64 id = *todo->id;
    JournalEntry entry;
    entry.op = JournalOp::updateTodo;
    entry.target = id;
    entry.body = todo->toJson();
    // Taken from the sync rather than the list, because the caller may have edited the listed
    // object already, as CompeleteTask does with completeTime.
    entry.before = m_sync ? m_sync->lastWritten(JournalOp::updateTodo, id) : QByteArray();
    if (!m_outbox->recordUpdate(entry))
        co_return false;
    // A task that is not in the list is still recorded and reported as a success; isRefresh only
    // decides whether the list announces the change.
    const int row = m_todos.indexOfId(id);
    if (row >= 0) {
        m_todos.replaceAt(row, todo);
        if (isRefresh)
            m_todos.notifyChanged();
    }
    co_return true;
}

QCoro::Task<bool> TodoController::deleteTodo(qint64 id)
{
    if (!m_outbox)
        co_return false;
    JournalEntry entry;
    entry.op = JournalOp::deleteTodo;
    entry.target = id;
    // Read while the task is still listed; an unknown id leaves this empty and the deletion is
    // recorded all the same.
    if (const TodoPtr todo = findById(id))
        entry.before = todo->toJson();
    if (!m_outbox->record({ entry }))
        co_return false;
    m_todos.removeIf([id](const TodoPtr &t) { return t->id == id; });
    if (m_focusTodo && m_focusTodo->id == id)
        assignFocusTodo(nullptr);
    co_return true;
}

QCoro::Task<bool> TodoController::updateIndex(QList<QPair<qint64, int>> indices)
{
    // The body maps each id to its position: the pairs (12, 0) and (7, 1) become {"12":0,"7":1}.
    // The list held here is not reordered.
    JsonWriter w;
    w.beginObject();
    for (const auto &[id, index] : std::as_const(indices))
        w.field(QString::number(id), index);
    w.endObject();
    JournalEntry entry;
    entry.op = JournalOp::updateIndex;
    entry.body = w.take();
    co_return m_outbox && m_outbox->record({ entry });
}

QCoro::Task<bool> TodoController::setFocusTodo(qint64 id)
{
    // An id that finds no task clears the focus. This happens before recording, so the focus has
    // moved even when false is returned.
    assignFocusTodo(findById(id));
    JournalEntry entry;
    entry.op = JournalOp::setFocus;
    entry.body = QByteArray::number(id);
    if (!m_outbox || !m_outbox->record({ entry }))
        co_return false;
    // Stamped on the backend's clock; reaches the backend with the task's next update.
    if (m_focusTodo && !m_focusTodo->startTime)
        m_focusTodo->startTime = Clock::instance().now().addSecs(-kBackendClockOffsetSecs);
    co_return true;
}

QCoro::Task<std::optional<TodoList>> TodoController::getCompletedTodos()
{
    auto request = BackendClient::instance().call(api::getCompletedTodos);
    auto result = co_await request;
    // Nothing is returned when the network failed, while an answer without a usable value gives an
    // empty list.
    if (result.isNetworkFailure())
        co_return std::nullopt;
    co_return result.value.value_or(TodoList());
}

QCoro::Task<bool> TodoController::CompeleteTask(TodoPtr todo)
{
    if (!todo)
        co_return true;
    QPointer<TodoController> self(this);
    // Not awaited: a QCoro task starts at once and this one never suspends, so the focus is
    // cleared before the next line. smallReward below runs the same way.
    setFocusTodo(-1);
    todo->completeTime = Clock::instance().now();
    // Paid even when the update failed; the store has logged that.
    co_await updateTodo(todo);
    // The store may have been destroyed while the update was awaited, so no member is touched
    // before this check.
    if (!self)
        co_return true;
    // Counted after the update, which has put the completed task into the list if it was recorded.
    const int comboCount = _getComboCount();
    const rewards::TaskPay pay = rewards::taskPay(todo->level, comboCount);
    Q_EMIT taskCompleted(todo);
    SmallReward reward;
    reward.min = int(pay.min);
    reward.max = int(pay.max);
    reward.comboCount = comboCount;
    reward.isTaskCompletion = true;
    smallReward(reward);
    co_return true;
}

QCoro::Task<> TodoController::smallReward(SmallReward reward)
{
    const qint64 points = rewards::drawAmount(reward.min, reward.max, Random::instance());
    // Read before the payout, so a balance change that addPoints may set off is not counted twice.
    // With 120 points and a draw of 15, the balance becomes 135 and rewardPaid carries 120 and
    // 135.
    const qint64 fromPoints = m_points;
    // Not paid (nor celebrated) when the payout could not be recorded: nobody is signed in.
    if (!m_rewards || !m_rewards->addPoints(points))
        co_return;
    setPoints(fromPoints + points);
    Q_EMIT rewardPaid(fromPoints, fromPoints + points, reward);
}

int TodoController::_getComboCount() const
{
    return rewards::comboCount(m_todos.items());
}

// Groups completed tasks by local day, newest day first, keeping the given order within a day;
// tasks without a completion time are left out.
QList<QPair<QDate, TodoList>> TodoController::groupTodosByDate(const TodoList &todos)
{
    QMap<QDate, TodoList> groups;
    for (const TodoPtr &todo : todos) {
        if (!todo->completeTime)
            continue;
        const DateTime &done = *todo->completeTime;
        // A UTC time is converted before its date is taken: 23:30 UTC on 1 May falls on 2 May at
        // UTC+2.
        groups[(done.isUtc() ? done.toLocal() : done).date()].append(todo);
    }
    QList<QPair<QDate, TodoList>> out;
    out.reserve(groups.size());
    // The map sorts days ascending, so it is walked backwards; the step comes before the read
    // because end() points at no entry.
    for (auto it = groups.end(); it != groups.begin();) {
        --it;
        out.append({ it.key(), it.value() });
    }
    return out;
}

} // namespace quendra
