#pragma once

#include "date_time.h"
#include "models/tip_list_model.h"
#include "models/todo_list_model.h"
#include "my_data_response.h"
#include "scoring/completion_rewards.h"
#include "sync/change_outbox.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class RewardController;
class SnapshotSync;

/// The task store: the user's tasks, every change of a task, the point balance, the payouts of
/// successes, and the values the home screen's panels share. It says what happened through its
/// signals; celebrations and navigation are wired to them by the application.
class TodoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(quendra::TodoListModel *todos READ todosModel CONSTANT)
    Q_PROPERTY(quendra::TipListModel *tips READ tipsModel CONSTANT)
    Q_PROPERTY(qint64 focusTodoId READ focusTodoId NOTIFY focusTodoChanged)
    Q_PROPERTY(bool hasFocusTodo READ hasFocusTodo NOTIFY focusTodoChanged)
    Q_PROPERTY(int currentTabIndex READ currentTabIndex WRITE setCurrentTabIndex NOTIFY currentTabIndexChanged)
    Q_PROPERTY(bool homeMinimalMode READ homeMinimalMode NOTIFY homeMinimalModeChanged)
    Q_PROPERTY(bool isDecomposing READ isDecomposing WRITE setIsDecomposing NOTIFY isDecomposingChanged)
    Q_PROPERTY(qint64 points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(bool isTipVisible READ isTipVisible WRITE setIsTipVisible NOTIFY isTipVisibleChanged)
    Q_PROPERTY(int currentTipIndex READ currentTipIndex WRITE setCurrentTipIndex NOTIFY currentTipIndexChanged)

public:
    // No default argument: Qt 6.4 builds a QML singleton with the default constructor when there
    // is one, ignoring create(), and QML would get a second, empty store.
    explicit TodoController(QObject *parent);
    static TodoController *create(QQmlEngine *, QJSEngine *);

    // Observable values
    TodoListModel *todosModel() { return &m_todos; }
    const TodoList &todos() const { return m_todos.items(); }
    TipListModel *tipsModel() { return &m_tips; }
    const QList<Tip> &tips() const { return m_tips.items(); }
    void setTips(QList<Tip> tips) { m_tips.replaceAll(std::move(tips)); }
    TodoPtr focusTodo() const { return m_focusTodo; }
    void assignFocusTodo(TodoPtr todo);
    qint64 focusTodoId() const { return m_focusTodo && m_focusTodo->id ? *m_focusTodo->id : -1; }
    bool hasFocusTodo() const { return m_focusTodo != nullptr; }
    int currentTabIndex() const { return m_currentTabIndex; }
    void setCurrentTabIndex(int index);
    bool homeMinimalMode() const { return m_homeMinimalMode; }
    bool isDecomposing() const { return m_isDecomposing; }
    void setIsDecomposing(bool decomposing);
    qint64 points() const { return m_points; }
    void setPoints(qint64 points);
    bool isTipVisible() const { return m_isTipVisible; }
    void setIsTipVisible(bool visible);
    int currentTipIndex() const { return m_currentTipIndex; }
    void setCurrentTipIndex(int index);

    /// The first task in `todos` with that id, or nullptr. A task made here is found by the id
    /// it was made with also after the backend gave it its own.
    TodoPtr findById(qint64 id) const;
    /// A task made here got the backend's id.
    void remapId(qint64 from, qint64 to);

    /// Where payouts are credited (the reward store).
    void setRewardStore(RewardController *rewards);
    /// Where the snapshot operations below are carried out; the store shows what it applies.
    void setSnapshotSync(SnapshotSync *sync);
    /// Where every change is recorded before it shows.
    void setOutbox(ChangeOutbox *outbox);
    /// The account changes are made for now (empty while nobody is signed in). Work that waits
    /// (the AI's tagging) keeps the account it started for.
    QString account() const;

    // The account snapshot (carried out by SnapshotSync)
    QCoro::Task<> fetchAllTodos();
    /// Start, sign-in and resume: only what changed since the cached state when the backend can
    /// tell, else the whole account.
    QCoro::Task<> catchUp();
    QCoro::Task<std::optional<MyDataResponse>> getMyData();
    QCoro::Task<> fetchLocal();
    /// Applies a snapshot to every store, in the fixed order, as the server's state (the changes
    /// still on their way show on top of it).
    void _updateUIWithData(const MyDataResponse &data);
    /// This store's part of a snapshot: tasks, balance, focus task, tips and the tip banner.
    void applySnapshot(const MyDataResponse &data);
    /// Forgets the account's tasks, focus task, balance and tips (sign-out).
    void clearAccount();

    // Changes: each is recorded in the change journal, shows at once and reaches the backend in
    // order; false (or none) only when it could not be recorded.
    /// account: the account the tasks were typed for (the current one when empty); tasks for an
    /// account that has signed out meanwhile wait in the journal and are not shown.
    QCoro::Task<bool> createTodo(TodoList todos, QString account = {});
    QCoro::Task<std::optional<TodoList>> createTodoAndReturn(TodoList todos, QString account = {});
    QCoro::Task<bool> updateTodo(TodoPtr todo, bool isRefresh = true);
    QCoro::Task<bool> deleteTodo(qint64 id);
    /// Sends the new indices; entries keep their order in the body (the task list adds them
    /// from the bottom task up).
    QCoro::Task<bool> updateIndex(QList<QPair<qint64, int>> indices);
    QCoro::Task<bool> setFocusTodo(qint64 id);
    /// The completed-task history: empty when the backend refuses it, nullopt when no answer
    /// came (the caller tells the user).
    QCoro::Task<std::optional<TodoList>> getCompletedTodos();

    // Completion rewards
    /// Completes the task, pays the task reward by level and combo; always true.
    QCoro::Task<bool> CompeleteTask(TodoPtr todo);
    /// Pays a random amount in [min, max]; rewardPaid then starts the celebration.
    QCoro::Task<> smallReward(SmallReward reward = {});
    /// Length of the newest chain of completions at most 60 whole minutes apart.
    int _getComboCount() const;

    /// Completed tasks grouped by local completion date, newest date first. The records are
    /// not changed: a UTC completion time is only read as local time.
    static QList<QPair<QDate, TodoList>> groupTodosByDate(const TodoList &todos);
    Q_INVOKABLE void setHomeMinimalMode(bool minimal);

    /// QML entry points that start an operation without waiting.
    Q_INVOKABLE void refresh() { fetchAllTodos(); }
    Q_INVOKABLE void setFocusTodoById(qint64 id) { setFocusTodo(id); }

Q_SIGNALS:
    void focusTodoChanged();
    void currentTabIndexChanged();
    void homeMinimalModeChanged();
    void isDecomposingChanged();
    void pointsChanged();
    void isTipVisibleChanged();
    void currentTipIndexChanged();
    /// A payout was credited: the balance went from fromPoints by the amount paid.
    void rewardPaid(qint64 fromPoints, qint64 toPoints, const quendra::SmallReward &reward);
    /// CompeleteTask saved the task and is about to pay for it (the screen steps back now).
    void taskCompleted(const quendra::TodoPtr &todo);

private:
    QPointer<RewardController> m_rewards;
    QPointer<SnapshotSync> m_sync;
    QPointer<ChangeOutbox> m_outbox;
    TodoListModel m_todos;
    TipListModel m_tips;
    TodoPtr m_focusTodo;
    int m_currentTabIndex = 0;
    bool m_homeMinimalMode = false;
    bool m_isDecomposing = false;
    qint64 m_points = 0;
    bool m_isTipVisible = true;
    int m_currentTipIndex = -1;
};

} // namespace quendra
