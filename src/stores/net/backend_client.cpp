#include "backend_client.h"

#include "embedded_backend.h"
#include "global_config.h"
#include "network.h"
#include "reply_rules.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace quendra {

QJsonValue BackendClient::Response::json() const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // QJsonDocument reads only objects and arrays; a bare string or number is read inside one.
    QJsonParseError scalarError;
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &scalarError);
    if (scalarError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    throw BackendError(BackendError::Kind::badBody, u"FormatException: "_s + error.errorString());
}

qint64 BackendClient::Response::integer() const
{
    bool ok = false;
    const qint64 value = body.trimmed().toLongLong(&ok);
    if (!ok)
        throw BackendError(
            BackendError::Kind::badBody, u"FormatException: Invalid integer: "_s + QString::fromUtf8(body.left(40)));
    return value;
}

BackendClient &BackendClient::instance()
{
    static BackendClient client;
    return client;
}

void BackendClient::logFailure(const EndpointInfo &endpoint, const BackendError &error)
{
    if (endpoint.logPrefix.isEmpty())
        return;
    // A refusal without a message of its own is an expected answer (an empty history, an
    // unchanged list), not an error.
    if (error.kind() == BackendError::Kind::refused && error.text().isEmpty())
        return;
    // An answer meant for an account that signed out is dropped on purpose.
    if (error.kind() == BackendError::Kind::sessionEnded)
        return;
    logLine(endpoint.logPrefix.toString() + error.text());
}

QCoro::Task<BackendResult<BackendClient::Response>> BackendClient::callRaw(const EndpointInfo &endpoint, Call args)
{
    BackendResult<Response> result;
    result.session = m_session;
    try {
        auto pending = exchange(endpoint, std::move(args));
        result.value = co_await pending;
    } catch (const BackendError &error) {
        result.error = error;
    }
    if (result.error)
        logFailure(endpoint, *result.error);
    co_return result;
}

QCoro::Task<QNetworkRequest> BackendClient::prepare(const EndpointInfo &endpoint, Call args)
{
    const quint64 session = m_session;
    // The window opens while the bundled server starts; its address is known once it is up. A
    // failed start has told the user already, and the request then fails the usual way.
    auto serverUp = EmbeddedBackend::instance().ready();
    co_await serverUp;
    if (endpoint.authorised && m_tokenGate) {
        auto tokenKnown = m_tokenGate();
        co_await tokenKnown;
    }
    if (!isCurrent(session))
        throw BackendError(BackendError::Kind::sessionEnded, u"Exception: The session ended"_s);
    const QString base = GlobalConfig::instance().backendUrl();
    if (base.isEmpty())
        throw BackendError(BackendError::Kind::network, u"No backend configured"_s);

    QString path = endpoint.path.toString();
    if (args.id)
        path.replace(u"{id}"_s, QString::number(*args.id));
    QUrl url(base + path);
    if (!args.query.isEmpty())
        url.setQuery(args.query);
    QNetworkRequest request(url);
    if (endpoint.authorised) {
        const QString token = m_token ? m_token() : QString();
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    }
    if (args.body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    if (!args.idempotencyKey.isEmpty())
        request.setRawHeader("Idempotency-Key", args.idempotencyKey);
    // A backend that accepts and then says nothing must not keep a screen busy for ever.
    request.setTransferTimeout(m_transferTimeoutMs);
    co_return request;
}

QCoro::Task<BackendClient::Response> BackendClient::exchange(const EndpointInfo &endpoint, Call args)
{
    const quint64 session = m_session;
    const std::optional<QByteArray> body = args.body;
    auto preparing = prepare(endpoint, std::move(args));
    const QNetworkRequest request = co_await preparing;

    QNetworkAccessManager &nam = *network();
    QNetworkReply *raw = nullptr;
    switch (endpoint.method) {
    case Method::get:
        raw = nam.get(request);
        break;
    case Method::post:
        raw = nam.post(request, body.value_or(QByteArray()));
        break;
    case Method::put:
        raw = nam.put(request, body.value_or(QByteArray()));
        break;
    case Method::del:
        raw = nam.deleteResource(request);
        break;
    }
    const ReplyPtr reply(raw);
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && m_answered)
        m_answered();
    if (!isCurrent(session))
        throw BackendError(BackendError::Kind::sessionEnded, u"Exception: The session ended"_s);
    // No answer, or one that broke off (cut short, timed out): what arrived is not the answer.
    if (!status.isValid() || isTransportFailure(reply->error()))
        throw BackendError(BackendError::Kind::network, reply->errorString());
    const int code = status.toInt();
    if (endpoint.specialStatus != 0 && code == endpoint.specialStatus)
        throw BackendError::refused(endpoint.specialFailure.toString(), code);
    if (endpoint.success != 0 && code != endpoint.success)
        throw BackendError::refused(endpoint.failure.toString(), code);
    co_return Response { code, reply->readAll() };
}

} // namespace quendra
