#pragma once

#include "my_data_response.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>

namespace quendra {

class AuthController;
class RewardController;
class TodoController;
class TodoTemplateController;

/// Keeps the stores in step with the account: fetches the snapshot, keeps its local copy under
/// "todo_data" and applies it to every store at once. An answer that arrives after its session
/// ended (a sign-out, another sign-in) is dropped before it reaches the cache or a store.
class SnapshotSync : public QObject
{
    Q_OBJECT
public:
    /// Whether the preferences hold the last account's snapshot: someone was signed in when the
    /// app last ran (signing out drops it).
    static bool hasCachedAccount();
    SnapshotSync(AuthController *auth, TodoController *todos, RewardController *rewards,
        TodoTemplateController *templates, QObject *parent = nullptr);

    /// Fetches a fresh snapshot, saves it and applies it; "提示" / "网络连接失败" when none came.
    QCoro::Task<> fetchAllTodos();
    /// The snapshot of the current local day, or nothing on failure (logged).
    QCoro::Task<std::optional<MyDataResponse>> getMyData();
    /// Applies the cached snapshot, if there is one and it is the signed-in account's (a cache
    /// of another account, left by someone who quit without signing out, is deleted unseen).
    QCoro::Task<> fetchLocal();
    /// Applies a snapshot to every store, in the fixed order.
    void apply(const MyDataResponse &data);
    /// Forgets the cached snapshot (sign-out).
    void clearCache();

private:
    QCoro::Task<> _saveToLocalStorage(const MyDataResponse &data);
    QCoro::Task<std::optional<MyDataResponse>> _loadFromLocalStorage();

    QPointer<AuthController> m_auth;
    QPointer<TodoController> m_todos;
    QPointer<RewardController> m_rewards;
    QPointer<TodoTemplateController> m_templates;
};

} // namespace quendra
