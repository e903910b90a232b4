#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTcpSocket;

namespace quendra::test {

/// A GET /sync/events held open on a connection of its own, read as it arrives. Blocking; use
/// it from the thread that created it.
class EventStreamClient
{
public:
    EventStreamClient(const QString &host, int port);
    ~EventStreamClient();

    /// Sends the request and reads the head; its status (0: no head within timeoutMs).
    int open(const QString &token, int timeoutMs = 5000);
    /// The head as it came, field names as sent.
    QByteArray head() const { return m_head; }
    /// The next event's seq; -1 when none came within timeoutMs or the stream ended.
    qint64 nextSeq(int timeoutMs);
    /// Waits for the next keep-alive comment.
    bool nextKeepAlive(int timeoutMs);
    /// True once the server has closed the stream (within timeoutMs).
    bool waitForClosed(int timeoutMs);
    /// Closes the client's end.
    void close();

private:
    enum class Kind { none, event, comment };
    Kind takeBlock(qint64 *seq);
    bool readMore(int timeoutMs);

    QString m_host;
    quint16 m_port;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_head;
    QByteArray m_body;
};

} // namespace quendra::test
