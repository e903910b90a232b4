#include "idempotent_write.h"

#include "backend_clock.h"
#include "database.h"
#include "http_error.h"
#include "kept_answer_repository.h"

#include <QCryptographicHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// A busy or failed answer says nothing about the request: the next try must run it.
bool worthKeeping(const Response &answer)
{
    return answer.status < 500 && answer.status != 429;
}

// Method and target hold neither blank nor line break, so the parts cannot run into each other.
QByteArray digestOf(const Request &request)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(request.method);
    hash.addData(" ");
    hash.addData(request.path);
    if (!request.query.isEmpty()) {
        hash.addData("?");
        hash.addData(request.query);
    }
    hash.addData("\n");
    hash.addData(request.body);
    return hash.result();
}

} // namespace

std::optional<QByteArray> IdempotentWrite::keyOf(const Request &request)
{
    if (request.idempotencyKeys.isEmpty() || request.method == "GET")
        return std::nullopt;
    if (request.idempotencyKeys.size() > 1)
        throw HttpError::badRequest("Send one Idempotency-Key header, not several");
    const QByteArray &key = request.idempotencyKeys.constFirst();
    const bool visible = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
    if (key.isEmpty() || key.size() > kMaxKeyLength || !visible)
        throw HttpError::badRequest("Idempotency-Key must be 1 to 255 visible ASCII characters (no blanks)");
    return key;
}

IdempotentWrite::IdempotentWrite(Database &db, const QString &scope, const QByteArray &key, const Request &request)
    : m_db(db)
    , m_scope(scope)
    , m_key(key)
    , m_digest(digestOf(request))
{ }

std::optional<Response> IdempotentWrite::kept()
{
    auto found = KeptAnswerRepository(m_db).find(m_scope, m_key, backendSeconds());
    if (!found)
        return std::nullopt;
    if (found->requestDigest != m_digest)
        throw HttpError(422, "This Idempotency-Key was used for a different request");
    return std::move(found->answer);
}

Response IdempotentWrite::run(const std::function<void()> &lock, const std::function<Response()> &work)
{
    KeptAnswerRepository answers(m_db);
    const qint64 now = backendSeconds();
    answers.sweep(now);
    // A retry is answered without the write lock.
    if (auto answer = kept())
        return *answer;
    {
        Transaction transaction(m_db);
        if (lock)
            lock();
        // Final where the lock holds: a request with this key that ran meanwhile has committed.
        if (auto answer = kept())
            return *answer;
        Response answer = work();
        if (!worthKeeping(answer))
            return answer; // rolled back with whatever it changed
        if (answers.keep(m_scope, m_key, m_digest, answer, now)) {
            transaction.commit();
            return answer;
        }
    }
    // Without a lock (a registration) another request with this key kept its answer first; its
    // change stands and ours is rolled back.
    if (auto answer = kept())
        return *answer;
    throw DatabaseError(u"A kept answer vanished while it was being read"_s);
}

} // namespace quendra::server
