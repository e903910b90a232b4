/*
 * Holds a server-sent event stream open and reads it block by block. open() sends the request,
 * keeps the head and leaves what came after it in m_body; readMore() adds to that buffer and
 * takeBlock() removes finished blocks from its front. nextSeq() and nextKeepAlive() share the
 * buffer and drop the blocks they are not looking for, so an event passed over while waiting for a
 * keep-alive is gone for a later nextSeq().
 */
#include "event_stream_client.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace quendra::test {

EventStreamClient::EventStreamClient(const QString &host, int port)
    : m_host(host)
    , m_port(quint16(port))
{ }

EventStreamClient::~EventStreamClient() = default;

int EventStreamClient::open(const QString &token, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, m_port);
    if (!m_socket->waitForConnected(int(deadline.remainingTime())))
        return 0;
    m_socket->write("GET /sync/events HTTP/1.1\r\nHost: " + m_host.toUtf8() + "\r\nAccept: text/event-stream\r\n"
        + "Authorization: Bearer " + token.toUtf8() + "\r\n\r\n");
    QByteArray received;
    qsizetype end = -1;
    while ((end = received.indexOf("\r\n\r\n")) < 0) {
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(deadline.remainingTime())))
            return 0;
        received += m_socket->readAll();
    }
    // Keeps the \r\n of the last head line, so the search below finds the end of the status line
    // even when no fields follow. For "HTTP/1.1 200 OK" end is 15, the head takes 17 bytes and the
    // body starts at 19.
    m_head = received.left(end + 2);
    m_body = received.mid(end + 4);
    const QList<QByteArray> statusLine = m_head.left(m_head.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
}

EventStreamClient::Kind EventStreamClient::takeBlock(qint64 *seq)
{
    // A block counts only once its blank line is here; a partial one stays in m_body for the next
    // read.
    const qsizetype end = m_body.indexOf("\n\n");
    if (end < 0)
        return Kind::none;
    const QByteArray block = m_body.left(end);
    m_body.remove(0, end + 2);
    if (block.startsWith(':'))
        return Kind::comment;
    *seq = -1;
    for (const QByteArray &line : block.split('\n')) {
        // Data without a seq number leaves -1.
        if (line.startsWith("data: "))
            *seq = QJsonDocument::fromJson(line.mid(6)).object().value(QStringLiteral("seq")).toInteger(-1);
    }
    // A block that starts in any other way is reported as a comment, so nextSeq() passes over it.
    return block.startsWith("event: changed\n") ? Kind::event : Kind::comment;
}

bool EventStreamClient::readMore(int timeoutMs)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // Waits only when nothing is pending, since waitForReadyRead() would wait for bytes beyond
    // those already here.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(timeoutMs))
        return false;
    m_body += m_socket->readAll();
    return true;
}

qint64 EventStreamClient::nextSeq(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        qint64 seq = -1;
        // Buffered blocks come before the socket: when two events arrive in one read, the second
        // call returns the second without waiting.
        for (Kind kind; (kind = takeBlock(&seq)) != Kind::none;) {
            if (kind == Kind::event)
                return seq;
        }
        if (!readMore(int(deadline.remainingTime())))
            return -1;
    }
}

bool EventStreamClient::nextKeepAlive(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        qint64 seq = -1;
        for (Kind kind; (kind = takeBlock(&seq)) != Kind::none;) {
            if (kind == Kind::comment)
                return true;
        }
        if (!readMore(int(deadline.remainingTime())))
            return false;
    }
}

bool EventStreamClient::waitForClosed(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket && m_socket->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // Bytes that arrive before the close are kept, so nextSeq() can still return their events.
        if (m_socket->waitForReadyRead(int(deadline.remainingTime())))
            m_body += m_socket->readAll();
    }
    return !m_socket || m_socket->state() != QAbstractSocket::ConnectedState;
}

void EventStreamClient::close()
{
    // abort() ends the connection at once, without waiting for unsent data. Blocks already in
    // m_body stay readable.
    if (m_socket)
        m_socket->abort();
    m_socket.reset();
}

} // namespace quendra::test
