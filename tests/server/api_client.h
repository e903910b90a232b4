#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class QTcpSocket;

namespace quendra::test {

struct ApiReply
{
    int status = 0; // 0: no answer at all
    QByteArray body;
    QByteArray contentType;
    QHash<QByteArray, QByteArray> headers; // names in lower case

    /// The body read as JSON of any kind (bare numbers too); undefined when it is not JSON.
    QJsonValue json() const;
    QJsonObject object() const { return json().toObject(); }
    QJsonArray array() const { return json().toArray(); }
};

/// Speaks HTTP to the server the way the app does: JSON bodies, bearer token on every request
/// but sign-in and registration ("Bearer " with nothing after it when there is no token), one
/// kept-alive connection. Blocking; use it from the thread that created it.
class ApiClient
{
public:
    ApiClient(const QString &host, int port);
    ~ApiClient();

    ApiReply send(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
        bool authorization = true);
    /// Sends request bytes as they are and reads one answer.
    ApiReply exchange(const QByteArray &request);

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

    /// How long one exchange may take in all (15 s unless set).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    /// Connects from this local address (any 127.x.y.z works on loopback): another client.
    void setSourceAddress(const QString &address) { m_sourceAddress = address; }

private:
    ApiReply exchangeOnce(const QByteArray &request, bool *reused);

    QString m_host;
    quint16 m_port;
    int m_timeoutMs = 15000;
    QString m_sourceAddress;
    std::unique_ptr<QTcpSocket> m_socket;
};

QByteArray toJson(const QJsonValue &value);

} // namespace quendra::test
