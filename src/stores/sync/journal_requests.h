#pragma once

#include "journal_entry.h"

#include <QCoroTask>
#include <functional>

namespace quendra {

/// How one attempt to hand a change to the backend ended.
struct SendOutcome
{
    enum class Kind {
        landed, ///< the backend has it; answer holds its reply
        retry, ///< no answer, a time-out, 5xx, 429 or 401: try again later
        refused, ///< the backend said no for good
        parked, ///< the account signed out meanwhile: the entry waits for it
    };
    Kind kind = Kind::retry;
    QByteArray answer;
    int status = 0;
};

/// Sends one entry with its Idempotency-Key, its local ids replaced by the server's through
/// resolve. An id that has no server id yet is a refusal (its record was never created).
QCoro::Task<SendOutcome> sendJournalEntry(JournalEntry entry, std::function<qint64(qint64)> resolve);

/// The entry's request body with every local id replaced through resolve; nullopt when one has
/// no server id.
std::optional<QByteArray> resolvedBody(const JournalEntry &entry, const std::function<qint64(qint64)> &resolve);

} // namespace quendra
