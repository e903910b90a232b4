#pragma once

#include "http_message.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace quendra::server {

class Database;

/// A write that carries an Idempotency-Key. Its first answer is kept with its change, in one
/// transaction, for a day; a request with the same key in the same scope gets that answer again
/// instead of making the change twice, and one with the same key but another method, target or
/// body gets 422. Answers of 5xx and 429 are not kept, so a retry can still succeed.
class IdempotentWrite
{
public:
    static constexpr qsizetype kMaxKeyLength = 255;

    /// The request's key; none without the header, and none for a GET, which changes nothing
    /// anyway. Throws HttpError 400 for a malformed key.
    static std::optional<QByteArray> keyOf(const Request &request);

    /// scope: whose keys these are ("user:ID" for an account).
    IdempotentWrite(Database &db, const QString &scope, const QByteArray &key, const Request &request);

    /// The answer kept for this key; throws HttpError 422 when it was kept for another request.
    std::optional<Response> kept();
    /// The kept answer, or else work's answer: lock (may be empty) makes the scope's other
    /// writers wait, then work runs in the same write transaction that keeps its answer. work
    /// answers with what it throws turned into a response.
    Response run(const std::function<void()> &lock, const std::function<Response()> &work);

private:
    Database &m_db;
    QString m_scope;
    QByteArray m_key;
    QByteArray m_digest;
};

} // namespace quendra::server
