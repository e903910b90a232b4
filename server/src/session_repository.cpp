#include "session_repository.h"

#include "database.h"

using namespace Qt::StringLiterals;

namespace quendra::server {

void SessionRepository::create(qint64 userId, const QByteArray &tokenDigest, const DateTime &now)
{
    m_db.run(u"INSERT INTO sessions (token_hash, user_id, create_time) VALUES (?, ?, ?)"_s,
        { tokenDigest, userId, now.toIso8601String() });
}

std::optional<qint64> SessionRepository::userFor(const QByteArray &tokenDigest)
{
    QSqlQuery query = m_db.run(u"SELECT user_id FROM sessions WHERE token_hash = ?"_s, { tokenDigest });
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace quendra::server
