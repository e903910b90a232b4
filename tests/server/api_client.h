#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

namespace httplib {
class Client;
}

namespace quendra::test {

struct ApiReply
{
    int status = 0; // 0: no answer at all
    QByteArray body;
    QByteArray contentType;

    /// The body read as JSON of any kind (bare numbers too); undefined when it is not JSON.
    QJsonValue json() const;
    QJsonObject object() const { return json().toObject(); }
    QJsonArray array() const { return json().toArray(); }
};

/// Speaks HTTP to the server the way the app does: JSON bodies, bearer token on every request
/// but sign-in and registration ("Bearer " with nothing after it when there is no token).
class ApiClient
{
public:
    ApiClient(const QString &host, int port);
    ~ApiClient();

    ApiReply send(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
        bool authorization = true);

    ApiReply get(const QString &path, const QString &token) { return send("GET", path, {}, token); }
    ApiReply post(const QString &path, const QByteArray &body, const QString &token)
    {
        return send("POST", path, body, token);
    }
    ApiReply put(const QString &path, const QByteArray &body, const QString &token)
    {
        return send("PUT", path, body, token);
    }
    ApiReply del(const QString &path, const QString &token) { return send("DELETE", path, {}, token); }

    /// Registers name and signs in; the token, or "" on any failure.
    QString signUp(const QString &name, const QString &password = QStringLiteral("secret-pw"));

private:
    std::unique_ptr<httplib::Client> m_client;
};

QByteArray toJson(const QJsonValue &value);

} // namespace quendra::test
