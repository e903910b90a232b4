#pragma once

#include "date_time.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace quendra::server {

class Database;

/// Sign-in tokens, kept as hashes only. A token expires after 30 days without use.
class SessionRepository
{
public:
    explicit SessionRepository(Database &database)
        : m_db(database)
    { }

    static constexpr qint64 kIdleLifetime = 30 * 24 * 60 * 60;
    /// How stale the last use may be before a use is written down: reads stay reads.
    static constexpr qint64 kUseResolution = 60 * 60;

    /// now and nowSeconds are the same moment of the backend clock.
    void create(qint64 userId, const QByteArray &tokenDigest, const DateTime &now, qint64 nowSeconds);
    /// The user a token digest belongs to, or nothing when it is unknown or has expired.
    std::optional<qint64> userFor(const QByteArray &tokenDigest, qint64 nowSeconds);
    void revoke(const QByteArray &tokenDigest);
    /// Told of each token this server revokes, so its event streams end at once (other servers'
    /// streams end at their next token check). Set once, before any worker runs.
    static void setRevocationListener(std::function<void(const QByteArray &tokenDigest)> listener);
    /// Deletes the expired sessions.
    void prune(qint64 nowSeconds);

private:
    Database &m_db;
};

} // namespace quendra::server
