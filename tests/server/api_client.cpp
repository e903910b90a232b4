#include "api_client.h"

#include <QJsonDocument>
#include <httplib.h>

using namespace Qt::StringLiterals;

namespace quendra::test {

QJsonValue ApiReply::json() const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

ApiClient::ApiClient(const QString &host, int port)
    : m_client(std::make_unique<httplib::Client>(host.toStdString(), port))
{
    m_client->set_connection_timeout(5);
    m_client->set_read_timeout(15);
    m_client->set_write_timeout(15);
}

ApiClient::~ApiClient() = default;

ApiReply ApiClient::send(
    const QByteArray &method, const QString &path, const QByteArray &body, const QString &token, bool authorization)
{
    httplib::Request request;
    request.method = method.toStdString();
    request.path = path.toStdString();
    if (authorization)
        request.set_header("Authorization", "Bearer " + token.toStdString());
    if (method == "POST" || method == "PUT") {
        request.set_header("Content-Type", "application/json");
        request.body = body.toStdString();
    }
    const httplib::Result result = m_client->send(request);
    ApiReply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = QByteArray::fromStdString(result->body);
    reply.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    return reply;
}

QString ApiClient::signUp(const QString &name, const QString &password)
{
    const QByteArray form = toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, password } });
    if (send("POST", u"/Login/register"_s, form, {}, false).status != 200)
        return {};
    const ApiReply login = send("POST", u"/login"_s, form, {}, false);
    return login.status == 200 ? login.object().value(u"token"_s).toString() : QString();
}

QByteArray toJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace quendra::test
