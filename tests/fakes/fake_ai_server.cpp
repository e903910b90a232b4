/*
 * Plays an AI service over plain HTTP on the local machine, answering from a script that the test
 * queues up beforehand. accept wraps each socket in a Connection, readFrom collects bytes until
 * one whole request is there, and respond takes the next scripted answer and hands its body to
 * writePiece, which sends it piece by piece with the scripted pauses. Each connection serves one
 * request and is then closed. Answers go out in the order requests are completed, whichever
 * connection they come on, so the script has to be queued in that order.
 */
#include "fake_ai_server.h"

#include "json_writer.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra::test {

// Owned through m_connections and freed by drop or the destructor. answerDone tells a close after
// a full answer from a client that left early.
struct FakeAiServer::Connection
{
    QTcpSocket *socket = nullptr;
    QByteArray received;
    bool requestDone = false;
    bool answerDone = false;
    FakeAiResponse response;
};

// The delay applies before each piece, not once: three pieces at 100 ms take about 300 ms. The
// pieces are sent as given, so they should already be events, as chunk makes them.
FakeAiResponse FakeAiResponse::sse(const QList<QByteArray> &pieces, int delayMs)
{
    FakeAiResponse r;
    r.headers = { { "Content-Type", "text/event-stream" } };
    r.framing = Framing::chunked;
    for (const QByteArray &piece : pieces)
        r.body.append({ delayMs, piece });
    return r;
}

FakeAiResponse FakeAiResponse::answer(const QString &content)
{
    JsonWriter w;
    w.beginObject().key(u"choices").beginArray().beginObject();
    w.field(u"index", 0).key(u"message").beginObject().field(u"role", u"assistant").field(u"content", content);
    w.endObject().endObject().endArray().endObject();
    return raw(200, "application/json", w.take());
}

FakeAiResponse FakeAiResponse::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    FakeAiResponse r;
    r.status = status;
    if (!contentType.isEmpty())
        r.headers = { { "Content-Type", contentType } };
    r.body = { { 0, body } };
    return r;
}

// The request is still read and recorded, but nothing is written back, so the connection stays
// open until the client gives up, which then counts in closedByClient.
FakeAiResponse FakeAiResponse::hangBeforeHead()
{
    FakeAiResponse r;
    r.hang = true;
    return r;
}

QByteArray FakeAiResponse::chunk(const QString &content)
{
    JsonWriter w;
    w.beginObject().key(u"choices").beginArray().beginObject();
    w.field(u"index", 0).key(u"delta").beginObject().field(u"content", content).endObject();
    w.endObject().endArray().endObject();
    // The blank line ends a server-sent event; without it the client would keep waiting for more
    // of the same one.
    return "data: " + w.take() + "\n\n";
}

QByteArray FakeAiRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject FakeAiRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

FakeAiServer::FakeAiServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeAiServer::accept);
    // Port 0 lets the system pick a free port, so several tests can run side by side; url() has to
    // ask for the number.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("fake AI server cannot listen: %s", qPrintable(m_server.errorString()));
}

FakeAiServer::~FakeAiServer()
{
    for (Connection *connection : std::as_const(m_connections)) {
        // abort() emits disconnected, whose handler would drop this connection and change the list
        // during the loop, so the signals are cut first.
        connection->socket->disconnect(this);
        connection->socket->abort();
        delete connection->socket;
        delete connection;
    }
}

QString FakeAiServer::url(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void FakeAiServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *connection = new Connection { socket, {}, false, false, {} };
        // The socket comes as a child of m_server; unparented, its lifetime is up to this class
        // alone.
        socket->setParent(nullptr);
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            if (!connection->answerDone)
                ++closedByClient;
            drop(connection);
        });
    }
}

void FakeAiServer::readFrom(Connection *connection)
{
    // A request may arrive in several reads, so the bytes add up here. Once it has been answered,
    // later bytes change nothing.
    connection->received += connection->socket->readAll();
    if (connection->requestDone)
        return;
    const qsizetype headEnd = connection->received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    FakeAiRequest request;
    const QList<QByteArray> lines = connection->received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    // Stays 0 without a Content-Length header, and the request is then complete at the end of its
    // head.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({ name, value });
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headEnd at 120 and a length of 30, 154 bytes are
    // needed; with fewer, the next read parses the head afresh.
    if (connection->received.size() < headEnd + 4 + length)
        return;
    request.body = connection->received.mid(headEnd + 4, length);
    connection->requestDone = true;
    requests.append(request);
    // The request is recorded before it is answered, and the signal comes last, so a listener
    // already finds it in requests.
    respond(connection, m_script.isEmpty() ? FakeAiResponse::raw(404, "text/plain", "no script") : m_script.dequeue());
    Q_EMIT requestReceived();
}

void FakeAiServer::respond(Connection *connection, FakeAiResponse response)
{
    // Kept in the connection, because delayed pieces are read from it long after this call has
    // returned.
    connection->response = std::move(response);
    const FakeAiResponse &r = connection->response;
    if (r.hang)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Scripted\r\n";
    for (const auto &[name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    // With neither framing the head gives no length, and the client takes the closing of the
    // connection as the end of the body.
    if (r.framing == FakeAiResponse::Framing::contentLength) {
        qsizetype total = 0;
        for (const FakeAiResponse::Piece &piece : r.body)
            total += piece.bytes.size();
        head += "Content-Length: " + QByteArray::number(total) + "\r\n";
    } else if (r.framing == FakeAiResponse::Framing::chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    }
    head += "Connection: close\r\n\r\n";
    connection->socket->write(head);
    writePiece(connection, 0);
}

void FakeAiServer::writePiece(Connection *connection, int index)
{
    const FakeAiResponse &r = connection->response;
    if (index >= r.body.size()) {
        if (r.framing == FakeAiResponse::Framing::chunked)
            connection->socket->write("0\r\n\r\n");
        // Set before the close, so that the disconnected handler does not count this as the
        // client's doing. disconnectFromHost still sends what is waiting to be written.
        connection->answerDone = true;
        connection->socket->disconnectFromHost();
        return;
    }
    QPointer<QTcpSocket> socket = connection->socket;
    auto write = [this, connection, index, socket] {
        // The client may have left during the delay. The list is asked by address alone, so a
        // connection already freed is not read.
        if (!socket || !m_connections.contains(connection))
            return;
        const QByteArray &bytes = connection->response.body.at(index).bytes;
        if (connection->response.framing == FakeAiResponse::Framing::chunked) {
            // A chunk of size 0 would end the body, so an empty piece is just a pause. Sizes are
            // in hex: 26 bytes go out as "1a".
            if (!bytes.isEmpty())
                socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
        } else {
            socket->write(bytes);
        }
        // Pushes the piece out now, so that pieces are not gathered up and sent together.
        socket->flush();
        writePiece(connection, index + 1);
    };
    const int delay = r.body.at(index).delayMs;
    if (delay <= 0)
        write();
    else
        QTimer::singleShot(delay, connection->socket, write);
}

void FakeAiServer::drop(Connection *connection)
{
    // Makes a second call for the same connection harmless, since only the first finds it in the
    // list.
    if (!m_connections.removeOne(connection))
        return;
    // This runs inside the socket's own disconnected signal, so the socket must outlive the call
    // and is deleted later.
    connection->socket->deleteLater();
    delete connection;
    Q_EMIT connectionClosed();
}

} // namespace quendra::test
