#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace quendra::test {

/// One scripted answer of the fake AI server.
struct FakeAiResponse
{
    enum class Framing {
        contentLength, ///< the whole body announced up front
        chunked, ///< Transfer-Encoding: chunked, one chunk per piece
        close, ///< no length; the body ends when the server closes
    };
    struct Piece
    {
        int delayMs = 0; ///< pause before this piece is written
        QByteArray bytes;
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<Piece> body;
    Framing framing = Framing::contentLength;
    /// Reads the request and never answers (not even the head).
    bool hang = false;

    /// A text/event-stream answer written piece by piece, delayMs apart, so lines split
    /// across reads wherever the pieces cut them.
    static FakeAiResponse sse(const QList<QByteArray> &pieces, int delayMs = 15);
    /// A one-shot answer whose first choice's message content is content.
    static FakeAiResponse answer(const QString &content);
    static FakeAiResponse raw(int status, const QByteArray &contentType, const QByteArray &body);
    static FakeAiResponse hangBeforeHead();

    /// `data: {"choices":[{"delta":{"content":…}}]}` plus the blank separator line.
    static QByteArray chunk(const QString &content);
};

/// What the fake server received.
struct FakeAiRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const;
};

/// A chat-completions server on 127.0.0.1 (ephemeral port) answering each request with the
/// next scripted response (404 when none is left). Every answer closes its connection.
class FakeAiServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeAiServer(QObject *parent = nullptr);
    ~FakeAiServer() override;

    /// http://127.0.0.1:PORT + path
    QString url(const QString &path) const;
    quint16 port() const { return m_server.serverPort(); }

    void enqueue(FakeAiResponse response) { m_script.enqueue(std::move(response)); }

    QList<FakeAiRequest> requests;
    /// Connections the client closed before the server had written its whole answer.
    int closedByClient = 0;
    int openConnections() const { return int(m_connections.size()); }

Q_SIGNALS:
    void requestReceived();
    void connectionClosed();

private:
    struct Connection;
    void accept();
    void readFrom(Connection *connection);
    void respond(Connection *connection, FakeAiResponse response);
    void writePiece(Connection *connection, int index);
    void drop(Connection *connection);

    QTcpServer m_server;
    QQueue<FakeAiResponse> m_script;
    QList<Connection *> m_connections;
};

} // namespace quendra::test
