/*
 * Keeps sign-in sessions as rows keyed by token digest, each with the second it was last used. A
 * lookup both checks and extends a session: one idle too long is revoked on the spot, a live one
 * has its last use refreshed now and then. Revoking also calls one listener shared by the whole
 * process.
 */
#include "session_repository.h"

#include "database.h"

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {
std::function<void(const QByteArray &)> g_revocationListener;
} // namespace

void SessionRepository::create(qint64 userId, const QByteArray &tokenDigest, const DateTime &now, qint64 nowSeconds)
{
    m_db.run(u"INSERT INTO sessions (token_hash, user_id, create_time, last_used) VALUES (?, ?, ?, ?)"_s,
        { tokenDigest, userId, now.toIso8601String(), nowSeconds });
}

std::optional<qint64> SessionRepository::userFor(const QByteArray &tokenDigest, qint64 nowSeconds)
{
    Rows query = m_db.run(u"SELECT user_id, last_used FROM sessions WHERE token_hash = ?"_s, { tokenDigest });
    if (!query.next())
        return std::nullopt;
    const qint64 userId = query.value(0).toLongLong();
    const qint64 lastUsed = query.value(1).toLongLong();
    query.finish();
    // At exactly 2592000 idle seconds the token still works; prune uses the same bound, so it
    // never deletes a session this lookup would accept.
    if (nowSeconds - lastUsed > kIdleLifetime) {
        revoke(tokenDigest);
        return std::nullopt;
    }
    // A token last written at second 0 causes no write at 3599 but does at 3600, so the stored
    // time may lag the real last use by just under an hour.
    if (nowSeconds - lastUsed >= kUseResolution)
        m_db.run(u"UPDATE sessions SET last_used = ? WHERE token_hash = ?"_s, { nowSeconds, tokenDigest });
    return userId;
}

void SessionRepository::revoke(const QByteArray &tokenDigest)
{
    m_db.run(u"DELETE FROM sessions WHERE token_hash = ?"_s, { tokenDigest });
    // Ahead of a commit that may still fail: the client asked to be signed out either way.
    if (g_revocationListener)
        g_revocationListener(tokenDigest);
}

void SessionRepository::setRevocationListener(std::function<void(const QByteArray &)> listener)
{
    g_revocationListener = std::move(listener);
}

void SessionRepository::prune(qint64 nowSeconds)
{
    m_db.run(u"DELETE FROM sessions WHERE last_used < ?"_s, { nowSeconds - kIdleLifetime });
}

} // namespace quendra::server
