/*
 * Sends requests to the configured backend and hands back status and body for the caller to
 * interpret. send() builds the url, adds the token where asked and awaits the reply; Response then
 * parses the body as JSON or as an integer on demand. Getting no HTTP answer throws a network
 * error and an unreadable body a badBody one, while an error status such as 404 comes back as a
 * normal Response.
 */
#include "backend_client.h"

#include "controllers/auth_controller.h"
#include "controllers/store_registry.h"
#include "global_config.h"
#include "network.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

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
    // The size check rejects what only the brackets made valid: "5" becomes [5] and yields 5, but
    // "1,2" gives two elements and an empty body none, so both end in the first parse's error.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &scalarError);
    if (scalarError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    throw BackendError(BackendError::Kind::badBody, u"FormatException: "_s + error.errorString());
}

qint64 BackendClient::Response::integer() const
{
    bool ok = false;
    // Whitespace around the number is allowed, so 42 with a trailing newline reads as 42; "4.5",
    // an empty body or a value beyond 64 bits fails.
    const qint64 value = body.trimmed().toLongLong(&ok);
    if (!ok)
        throw BackendError(BackendError::Kind::badBody, u"FormatException: Invalid integer: "_s
                                                            + QString::fromUtf8(body.left(40)));
    return value;
}

BackendClient &BackendClient::instance()
{
    static BackendClient client;
    return client;
}

QCoro::Task<BackendClient::Response> BackendClient::send(Method method, const QString &path,
                                                         std::optional<QByteArray> body, bool authorised)
{
    const QString base = GlobalConfig::instance().backendUrl();
    if (base.isEmpty())
        throw BackendError(BackendError::Kind::network, u"No backend configured"_s);

    QNetworkRequest request(QUrl(base + path));
    if (authorised) {
        QString token;
        // A token source set on the client wins over the controller's token.
        if (m_token)
            token = m_token();
        else if (auto *auth = StoreRegistry::instance().find<AuthController>())
            token = auth->token();
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    }
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);

    QNetworkAccessManager &nam = *network();
    QNetworkReply *raw = nullptr;
    switch (method) {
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
    // Released through the event loop on every way out, a throw included: the await may resume
    // inside one of the reply's own signals, where Qt forbids deleting it directly.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(raw, [](QNetworkReply *r) {
        r->deleteLater();
    });
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) // no HTTP answer at all
        throw BackendError(BackendError::Kind::network, reply->errorString());
    co_return Response{status.toInt(), reply->readAll()};
}

} // namespace quendra
