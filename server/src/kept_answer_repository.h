#pragma once

#include "http_message.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace quendra::server {

class Database;

/// The answers kept for writes that carried an Idempotency-Key, per scope and key, for a day.
class KeptAnswerRepository
{
public:
    /// How long an answer is kept, in seconds.
    static constexpr qint64 kLifetime = 24 * 60 * 60;
    /// The largest answer body kept. No route answers near it within the request limits (1,000
    /// new tasks from a 1 MiB body give a few MiB); bodies are stored compressed.
    static constexpr qsizetype kMaxBodyBytes = 16 << 20;

    struct Kept
    {
        QByteArray requestDigest;
        Response answer;
    };

    explicit KeptAnswerRepository(Database &db)
        : m_db(db)
    { }

    /// The live answer kept for scope and key.
    std::optional<Kept> find(const QString &scope, const QByteArray &key, qint64 now);
    /// Keeps answer for scope and key (replacing an expired one); false when a live answer is
    /// kept there already. Throws DatabaseError for a body past kMaxBodyBytes.
    bool keep(const QString &scope, const QByteArray &key, const QByteArray &requestDigest, const Response &answer,
        qint64 now);
    /// Deletes the expired answers, at most once a minute per process (and whenever the clock
    /// was set back).
    void sweep(qint64 now);

private:
    Database &m_db;
};

} // namespace quendra::server
