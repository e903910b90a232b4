#pragma once

#include "date_time.h"

#include <QByteArray>
#include <optional>

namespace quendra::server {

class Database;

/// Sign-in tokens, kept as hashes only.
class SessionRepository
{
public:
    explicit SessionRepository(Database &database)
        : m_db(database)
    { }

    void create(qint64 userId, const QByteArray &tokenDigest, const DateTime &now);
    /// The user a token digest belongs to, or nothing.
    std::optional<qint64> userFor(const QByteArray &tokenDigest);

private:
    Database &m_db;
};

} // namespace quendra::server
