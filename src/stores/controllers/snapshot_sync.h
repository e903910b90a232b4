#pragma once

#include "account_changes.h"
#include "my_data_response.h"
#include "sync/change_outbox.h"
#include "sync/journal_entry.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <optional>

namespace quendra {

class AuthController;
class ChangeFeed;
class RewardController;
class Timer;
class TodoTemplateController;

/// Keeps the stores in step with the account. It holds the server's state (the last snapshot,
/// moved on by every change the backend confirmed) and its local copy under "todo_data"; the
/// stores show that state with the changes still on their way replayed on top. An answer that
/// arrives after its session ended (a sign-out, another sign-in) is dropped before it reaches the
/// cache or a store. The task store calls it and takes its part through the signals.
class SnapshotSync : public QObject
{
    Q_OBJECT
public:
    /// Whether the preferences hold the last account's snapshot: someone was signed in when the
    /// app last ran (signing out drops it).
    static bool hasCachedAccount();
    /// The name of the user in the cached snapshot, if there is one.
    static QString cachedAccountName();
    SnapshotSync(AuthController *auth, RewardController *rewards, TodoTemplateController *templates,
        ChangeOutbox *outbox, QObject *parent = nullptr);

    /// How a catch-up by difference ended.
    enum class ChangesOutcome {
        applied,
        /// The backend has no change feed (404): snapshots only, for the rest of the session.
        missing,
        /// No answer came, or one that was refused or unreadable.
        failed,
        /// The session or account it was asked for ended meanwhile.
        dropped,
    };

    /// Fetches a fresh snapshot, saves it and applies it; fetchFailed when none came.
    QCoro::Task<> fetchAllTodos();
    /// Asks the backend what changed after the sequence number held and takes it as the server's
    /// state (a full answer replaces it), through the same path as a snapshot.
    QCoro::Task<ChangesOutcome> fetchChanges();
    /// Start, sign-in and resume: through the feed (by difference while a sequence number is
    /// held, the whole account with its number otherwise); the snapshot route when the backend
    /// has no feed. fetchFailed when nothing came.
    QCoro::Task<> catchUp();
    /// The account's sequence number the server's state is known to hold (0: unknown).
    qint64 serverSeq() const { return m_serverSeq; }
    /// The feed that knows whether this session's backend has one (set once, after both exist).
    void setFeed(ChangeFeed *feed);
    /// This session's backend has no change feed.
    void markChangesMissing();
    bool changesMissing() const;
    /// The snapshot of the current local day, or nothing on failure (logged).
    QCoro::Task<std::optional<MyDataResponse>> getMyData();
    /// Applies the cached snapshot, if there is one and it is the signed-in account's (a cache
    /// of another account, left by someone who quit without signing out, is deleted unseen).
    QCoro::Task<> fetchLocal();
    /// Applies a snapshot to every store, in the fixed order (the task store first, through
    /// showing).
    void apply(const MyDataResponse &data);
    /// Takes data as the server's state and shows it with the waiting changes on top.
    void applyServerState(const MyDataResponse &data);
    /// Forgets the cached snapshot and the server's state (sign-out).
    void clearCache();
    /// Forgets the server's state held in memory (another account is about to show).
    void forgetState();

    /// The record as the backend will have it once the waiting changes are in, as JSON: what a
    /// new whole-record write of it changes from.
    QByteArray lastWritten(JournalOp op, std::optional<qint64> target) const;

    /// How long after a confirmed change the cache is written.
    static constexpr qint64 kCacheDelayMs = 1000;

Q_SIGNALS:
    /// The stores are to show state: the task store takes its part, before the user, the
    /// templates and the rewards are set.
    void showing(const quendra::MyDataResponse &state);
    /// The backend gave a task made here its own id.
    void taskIdAssigned(qint64 local, qint64 server);
    /// The balance to show after a payout or deduction landed: the backend's, with the waiting
    /// ones on top.
    void balanceSettled(qint64 points);
    /// No fresh snapshot came for the session still current (the network failed).
    void fetchFailed();
    /// Tasks that showed left the server's state: they were deleted on another device.
    void tasksDeletedElsewhere(const QList<qint64> &ids);
    /// The changes call under way ended so (a ChangesOutcome).
    void _changesSettled(int outcome);

private:
    QCoro::Task<> _saveToLocalStorage(const MyDataResponse &data);
    QCoro::Task<std::optional<MyDataResponse>> _loadFromLocalStorage();
    /// The server's state with the waiting changes replayed on top.
    MyDataResponse _shown() const;
    void _rebuild();
    /// Shows the server's state just taken, telling of the tasks that left it. deleted: the ids
    /// the backend said it deleted.
    void _showServerState(const QList<qint64> &deleted = {});
    QCoro::Task<ChangesOutcome> _fetchChanges();
    /// The newest of the account's changes the backend has confirmed.
    qint64 _confirmedSeq() const;
    void _onLanded(const JournalEntry &entry, const QByteArray &answer);
    void _saveSoon();
    QCoro::Task<> _saveBase();
    QString _account() const;

    QPointer<AuthController> m_auth;
    QPointer<RewardController> m_rewards;
    QPointer<TodoTemplateController> m_templates;
    QPointer<ChangeOutbox> m_outbox;
    std::optional<MyDataResponse> m_base;
    /// The newest confirmed change the server's state holds.
    qint64 m_baseSeq = 0;
    /// The account's sequence number on the backend the server's state holds (0: unknown).
    qint64 m_serverSeq = 0;
    /// Answers are taken in the order they were asked for: a slow older one never overwrites a
    /// newer one.
    quint64 m_fetchTicket = 0;
    quint64 m_appliedTicket = 0;
    QPointer<ChangeFeed> m_feed;
    /// A changes call is under way: another asked meanwhile shares its answer.
    bool m_changesRunning = false;
    /// The tasks on show, by id: whether each is still open.
    QHash<qint64, bool> m_shownTasks;
    Timer *m_saveTimer;
};

} // namespace quendra
