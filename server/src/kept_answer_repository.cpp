/*
 * Stores one answer per scope and key in a table and gives it back until its lifetime ends.
 * Reading, replacing and deleting share one boundary, now - kLifetime, so a row is either live or
 * expired for all three. Sweeping only frees space: find() skips expired rows and keep()
 * overwrites them, whether or not a sweep has run.
 */
#include "kept_answer_repository.h"

#include "database.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

constexpr qint64 kSweepInterval = 60;

// Shared by all workers: one sweep a minute is enough for the whole process.
std::atomic<qint64> g_lastSweep { 0 };

} // namespace

std::optional<KeptAnswerRepository::Kept> KeptAnswerRepository::find(
    const QString &scope, const QByteArray &key, qint64 now)
{
    // A row created at second 1000 is still found at 87399 and no longer at 87400.
    Rows query = m_db.run(u"SELECT request_digest, status, content_type, body FROM idempotency_keys "
                          "WHERE scope = ? AND request_key = ? AND created > ?"_s,
        { scope, QString::fromLatin1(key), now - kLifetime });
    if (!query.next())
        return std::nullopt;
    Kept kept;
    kept.requestDigest = query.value(0).toByteArray();
    kept.answer.status = query.value(1).toInt();
    kept.answer.contentType = query.value(2).toString().toLatin1();
    const QByteArray stored = query.value(3).toByteArray();
    if (!stored.isEmpty()) {
        kept.answer.body = qUncompress(stored);
        // Only a body that had content is stored as non-empty bytes, so an empty result here means
        // the data could not be decompressed.
        if (kept.answer.body.isEmpty())
            throw DatabaseError(u"A kept answer is unreadable"_s);
    }
    return kept;
}

bool KeptAnswerRepository::keep(
    const QString &scope, const QByteArray &key, const QByteArray &requestDigest, const Response &answer, qint64 now)
{
    if (answer.body.size() > kMaxBodyBytes)
        throw DatabaseError(u"An answer of %1 bytes is too large to keep"_s.arg(answer.body.size()));
    // Answers are JSON: most compress to a small part of their size. Null values would bind as
    // SQL NULL: an empty answer is kept as empty values.
    const QByteArray stored = answer.body.isEmpty() ? QByteArray("") : qCompress(answer.body);
    const QString contentType = answer.contentType.isEmpty() ? u""_s : QString::fromLatin1(answer.contentType);
    // One statement decides between callers racing for a key: it inserts a new row, overwrites an
    // expired one, or, when the WHERE finds a live one, changes nothing. RETURNING yields a row
    // only if something was written, which is what the result reports.
    Rows query = m_db.run(u"INSERT INTO idempotency_keys "
                          "(scope, request_key, request_digest, status, content_type, body, created) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (scope, request_key) DO UPDATE SET "
                          "request_digest = excluded.request_digest, status = excluded.status, "
                          "content_type = excluded.content_type, body = excluded.body, created = excluded.created "
                          "WHERE idempotency_keys.created <= ? RETURNING created"_s,
        { scope, QString::fromLatin1(key), requestDigest, answer.status, contentType, stored, now, now - kLifetime });
    return query.next();
}

void KeptAnswerRepository::sweep(qint64 now)
{
    qint64 last = g_lastSweep.load();
    // With last at 1000, a call at 1059 returns and one at 1060 sweeps; so does one at 990, or a
    // clock set back would stop sweeps until it caught up.
    if (now >= last && now - last < kSweepInterval)
        return;
    // Of several workers that read the same last, only the one whose exchange succeeds goes on to
    // delete.
    if (!g_lastSweep.compare_exchange_strong(last, now))
        return; // another worker sweeps
    m_db.run(u"DELETE FROM idempotency_keys WHERE created <= ?"_s, { now - kLifetime });
}

} // namespace quendra::server
