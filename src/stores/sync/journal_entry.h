#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace quendra {

/// The writes a user can make, one per backend request that changes the account.
enum class JournalOp {
    createTodos,
    updateTodo,
    deleteTodo,
    updateIndex,
    setFocus,
    addPoints,
    deductPoints,
    createRewardItem,
    deleteRewardItem,
    setRewardPool,
    setTips,
    addTemplate,
    updateTemplate,
    deleteTemplate,
    reorderTemplates,
    updateUserDescription,
};

/// The name an operation is stored under; stable across versions.
QString journalOpName(JournalOp op);
std::optional<JournalOp> journalOpFromName(const QString &name);

/// One change the user made, kept until the backend has it. The body is the request body as it
/// will be sent, except that ids made here (local ids) are replaced by the server's at send time.
struct JournalEntry
{
    enum class State {
        pending, ///< waits for its turn or for the backend to answer again
        confirmed, ///< the backend has it; kept until the cache holds its effect
        refused, ///< the backend said no; rolled back, listed until retried or dropped
    };

    qint64 seq = 0; ///< order of the account's changes; given by the journal
    QString account;
    JournalOp op = JournalOp::updateTodo;
    /// The record named in the request's path, where there is one.
    std::optional<qint64> target;
    QByteArray body;
    /// For whole-record writes: the record (or list) as it was before, so a refusal can undo
    /// exactly this change.
    QByteArray before;
    /// The ids made here for the records this entry creates, in the body's order.
    QList<qint64> localIds;
    /// Entries written together (a draw): a refusal of the first takes the others back too.
    qint64 group = 0;
    QString idempotencyKey;
    qint64 createdMs = 0;
    int tries = 0;
    State state = State::pending;
    /// Why the backend refused it, in words for the user.
    QString error;
    /// A short description for the user ("勾选了「读书」的步骤").
    QString summary;

    bool isWholeRecordWrite() const;
    /// Two entries write the same record (or the same list), each as a whole.
    bool writesSameRecordAs(const JournalEntry &other) const;
};

/// Ids made on this device for records the backend has not created yet. They live far above the
/// server's ids, exact as JavaScript numbers, and never clash with -1 ("none").
constexpr qint64 kFirstLocalId = qint64(1) << 52;
inline bool isLocalId(qint64 id)
{
    return id >= kFirstLocalId;
}

} // namespace quendra
