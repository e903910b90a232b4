/*
 * Writes HTTP/1.1 requests by hand over one blocking socket that is kept between calls. send()
 * builds the bytes, exchange() adds one retry, and exchangeOnce() connects if needed, writes,
 * reads the head and then the body. A connection that fails or times out on the way is dropped and
 * the reply keeps status 0, so a late answer cannot be read as the answer to the next request.
 */
#include "api_client.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace quendra::test {

namespace {

// Checked before each further read of the head, so the buffer can pass it by what one read brings.
constexpr qsizetype kMaxHead = 64 * 1024;

// Reads until buffer holds at least size bytes (or, with size -1, until the peer closes).
bool fill(QTcpSocket &socket, QByteArray &buffer, qsizetype size, const QDeadlineTimer &deadline)
{
    while (size < 0 || buffer.size() < size) {
        // Bytes already received are taken without waiting, because waitForReadyRead() waits for
        // new ones. When the wait fails with size -1, the socket state tells the peer's close,
        // which is the wanted end, from a timeout.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return size < 0 && socket.state() != QAbstractSocket::ConnectedState;
        buffer += socket.readAll();
    }
    return true;
}

} // namespace

QJsonValue ApiReply::json() const
{
    QJsonParseError error;
    // The brackets let a bare value parse: 1300 becomes [1300]. The size check then refuses an
    // empty body, which gives [], and one like 1,2, which gives two elements.
    const QJsonDocument doc = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

ApiClient::ApiClient(const QString &host, int port)
    : m_host(host)
    , m_port(quint16(port))
{ }

ApiClient::~ApiClient() = default;

ApiReply ApiClient::send(
    const QByteArray &method, const QString &path, const QByteArray &body, const QString &token, bool authorization)
{
    QByteArray request = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: " + m_host.toUtf8() + ':'
        + QByteArray::number(m_port) + "\r\n";
    if (authorization)
        request += "Authorization: Bearer " + token.toUtf8() + "\r\n";
    // Other methods state no length, so their body has to be empty: the server would take extra
    // bytes as the start of another request.
    if (method == "POST" || method == "PUT")
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    return exchange(request);
}

ApiReply ApiClient::exchange(const QByteArray &request)
{
    bool reused = false;
    // A failure on a new connection is final; only a reused one gets the second try.
    const ApiReply reply = exchangeOnce(request, &reused);
    // A kept-alive connection the server has meanwhile closed: once more on a fresh one.
    if (reply.status == 0 && reused)
        return exchangeOnce(request, &reused);
    return reply;
}

ApiReply ApiClient::exchangeOnce(const QByteArray &request, bool *reused)
{
    // One deadline covers connecting, writing and reading, so time spent in one step is missing
    // from the next.
    const QDeadlineTimer deadline(m_timeoutMs);
    ApiReply reply;
    *reused = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    if (!*reused) {
        m_socket = std::make_unique<QTcpSocket>();
        // The local address has to be bound before connecting to take effect.
        if (!m_sourceAddress.isEmpty())
            m_socket->bind(QHostAddress(m_sourceAddress));
        m_socket->connectToHost(m_host, m_port);
        if (!m_socket->waitForConnected(int(deadline.remainingTime()))) {
            m_socket.reset();
            return reply;
        }
    }
    QTcpSocket &socket = *m_socket;
    socket.write(request);
    // A refusal may come and the connection close before the whole body is out: read it anyway.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) { }

    QByteArray buffer;
    qsizetype headEnd = -1;
    while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
        // Asking for one byte more than is there returns as soon as anything new arrives.
        if (buffer.size() > kMaxHead || !fill(socket, buffer, buffer.size() + 1, deadline)) {
            m_socket.reset();
            return reply;
        }
    }
    // Splitting at \n leaves a \r at the end of each line, which trimmed() removes here and below.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine.first().startsWith("HTTP/1.")) {
        m_socket.reset();
        return reply;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines without a name before the colon. When a field is repeated, the last value
        // stays.
        if (colon > 0)
            reply.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // What remains is the part of the body that came along with the head; fill() counts it towards
    // the length.
    buffer.remove(0, headEnd + 4);
    const int status = statusLine[1].toInt();
    const bool closes = reply.headers.value("connection").toLower() == "close";
    bool complete = true;
    if (reply.headers.contains("content-length")) {
        const qsizetype length = reply.headers.value("content-length").toLongLong();
        complete = fill(socket, buffer, length, deadline);
        buffer.truncate(length);
    } else if (status != 204 && status != 304) {
        // Without a stated length the body ends when the connection does. 204 and 304 carry no
        // body, so waiting here for them would last until the deadline on a kept-alive connection.
        complete = fill(socket, buffer, -1, deadline);
    }
    if (!complete) {
        m_socket.reset();
        return reply;
    }
    // The socket reference is dead after this; the body is already in the buffer.
    if (closes)
        m_socket.reset();
    reply.status = status;
    reply.body = buffer;
    reply.contentType = reply.headers.value("content-type");
    return reply;
}

QString ApiClient::signUp(const QString &name, const QString &password)
{
    const QByteArray form = toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, password } });
    // The same form serves both requests, and the sign-in is sent only after registration answered
    // 200.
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
    // QJsonDocument takes only objects and arrays, so another value is wrapped in an array and the
    // brackets are cut off: [1300] has 6 characters, and mid(1, 4) gives 1300.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace quendra::test
