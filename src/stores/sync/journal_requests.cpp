/*
 * Turns one journal entry into one backend call and sorts the result into landed, retry, refused
 * or parked. Ids made on this device are first exchanged for the server's through the resolve
 * function, in the path and then in the body; one without a server id ends the attempt as refused
 * before anything is sent. Each attempt carries the entry's idempotency key, so a repeat can be
 * told from a new change.
 */
#include "journal_requests.h"

#include "json_writer.h"
#include "net/backend_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const EndpointInfo &endpointFor(JournalOp op)
{
    switch (op) {
    case JournalOp::createTodos:
        return api::createTodos;
    case JournalOp::updateTodo:
        return api::updateTodo;
    case JournalOp::deleteTodo:
        return api::deleteTodo;
    case JournalOp::updateIndex:
        return api::updateIndex;
    case JournalOp::setFocus:
        return api::setFocus;
    case JournalOp::addPoints:
        return api::addPoints;
    case JournalOp::deductPoints:
        return api::deductPoints;
    case JournalOp::createRewardItem:
        return api::createRewardItem;
    case JournalOp::deleteRewardItem:
        return api::deleteRewardItem;
    case JournalOp::setRewardPool:
        return api::setRewardPool;
    case JournalOp::setTips:
        return api::setTips;
    case JournalOp::addTemplate:
        return api::addTemplate;
    case JournalOp::updateTemplate:
        return api::updateTemplate;
    case JournalOp::deleteTemplate:
        return api::deleteTemplate;
    case JournalOp::reorderTemplates:
        return api::reorderTemplates;
    case JournalOp::updateUserDescription:
        return api::updateUserDescription;
    }
    // The switch covers every operation, so this is reached only by a value outside the enum.
    return api::updateTodo;
}

// The three deletions name their record in the path alone, so resolvedBody() is not called for
// them.
bool hasBody(JournalOp op)
{
    return op != JournalOp::deleteTodo && op != JournalOp::deleteRewardItem && op != JournalOp::deleteTemplate;
}

// Throws when an id has no server id yet.
struct Unresolved
{
};

qint64 mustResolve(qint64 id, const std::function<qint64(qint64)> &resolve)
{
    const qint64 resolved = resolve(id);
    // resolve hands back the id itself when it has no mapping, so a result that is still local
    // means the server never gave one. The throw leaves resolvedBody() from inside any loop and
    // becomes nullopt there.
    if (isLocalId(resolved))
        throw Unresolved {};
    return resolved;
}

QByteArray write(const QJsonValue &value)
{
    JsonWriter w;
    w.value(value);
    return w.take();
}

} // namespace

std::optional<QByteArray> resolvedBody(const JournalEntry &entry, const std::function<qint64(qint64)> &resolve)
{
    try {
        switch (entry.op) {
        case JournalOp::updateTodo:
        case JournalOp::updateTemplate: {
            // With a server id as target the stored bytes go out untouched, without being parsed
            // and written again.
            if (!entry.target || !isLocalId(*entry.target))
                return entry.body;
            QJsonObject object = QJsonDocument::fromJson(entry.body).object();
            if (object.contains(u"id"_s))
                object.insert(u"id"_s, mustResolve(*entry.target, resolve));
            return write(object);
        }
        case JournalOp::updateIndex: {
            // Rewritten as text: the keys' order is the order the backend applies them in.
            static const QRegularExpression key(uR"re("(\d+)"\s*:)re"_s);
            QString text = QString::fromUtf8(entry.body);
            QString out;
            qsizetype last = 0;
            for (auto it = key.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                out += QStringView(text).mid(last, match.capturedStart(1) - last);
                out += QString::number(mustResolve(match.captured(1).toLongLong(), resolve));
                last = match.capturedEnd(1);
            }
            out += QStringView(text).mid(last);
            return out.toUtf8();
        }
        case JournalOp::setFocus: {
            const qint64 id = entry.body.trimmed().toLongLong();
            // The body is a bare number. The value -1 for no task is below the local range and is
            // sent as stored.
            return isLocalId(id) ? QByteArray::number(mustResolve(id, resolve)) : entry.body;
        }
        case JournalOp::reorderTemplates: {
            const QJsonArray ids = QJsonDocument::fromJson(entry.body).array();
            bool anyLocal = false;
            QJsonArray out;
            for (const QJsonValue id : ids) {
                // JSON numbers arrive as doubles, which hold integers exactly up to 2^53; local
                // ids start at 2^52 and so survive the conversion.
                anyLocal = anyLocal || isLocalId(qint64(id.toDouble()));
                out.append(mustResolve(qint64(id.toDouble()), resolve));
            }
            return anyLocal ? write(out) : entry.body;
        }
        default:
            return entry.body;
        }
    } catch (const Unresolved &) {
        return std::nullopt;
    }
}

QCoro::Task<SendOutcome> sendJournalEntry(JournalEntry entry, std::function<qint64(qint64)> resolve)
{
    SendOutcome outcome;
    BackendClient::Call call;
    call.idempotencyKey = entry.idempotencyKey.toLatin1();
    if (entry.target) {
        call.id = resolve(*entry.target);
        // Entries go out in order, so the change that should have created this record has already
        // had its turn and waiting longer would bring no id.
        if (isLocalId(*call.id)) {
            outcome.kind = SendOutcome::Kind::refused;
            co_return outcome;
        }
    }
    if (hasBody(entry.op)) {
        const std::optional<QByteArray> body = resolvedBody(entry, resolve);
        if (!body) {
            outcome.kind = SendOutcome::Kind::refused;
            co_return outcome;
        }
        call.body = *body;
    }
    auto request = BackendClient::instance().callRaw(endpointFor(entry.op), std::move(call));
    const BackendResult<BackendClient::Response> result = co_await request;
    if (result) {
        outcome.kind = SendOutcome::Kind::landed;
        outcome.status = result->status;
        outcome.answer = result->body;
        co_return outcome;
    }
    const BackendError &error = *result.error;
    outcome.status = error.status();
    switch (error.kind()) {
    case BackendError::Kind::sessionEnded:
        // Neither landed nor refused: the entry stays pending, and the sender stops without
        // counting a failure or starting a backoff.
        outcome.kind = SendOutcome::Kind::parked;
        break;
    case BackendError::Kind::network:
    case BackendError::Kind::badBody:
        // The backend may have applied the change even though no usable answer came back; the next
        // attempt repeats it under the same key.
        outcome.kind = SendOutcome::Kind::retry;
        break;
    case BackendError::Kind::refused: {
        const int status = error.status();
        // 401: the token is not (or no longer) good here; the change waits for a good one.
        const bool later = status >= 500 || status == 429 || status == 408 || status == 401;
        // So 503, 429, 408 and 401 keep the entry waiting in its place, while 400, 404, 409 or 413
        // is final and makes the outbox roll the change back.
        outcome.kind = later ? SendOutcome::Kind::retry : SendOutcome::Kind::refused;
        break;
    }
    }
    co_return outcome;
}

} // namespace quendra
