/*
 * Plays a scripted HTTP server on the loopback address and logs what clients send. Each new
 * connection gets a read handler that gathers bytes until head and body are whole, records the
 * request, looks up the answer for its method and path, and writes it at once or from a timer.
 * Streamed answers stay open in a list that later pushes and closes work on. Everything runs on
 * Qt's event loop, so a client must wait with that loop running, not block it.
 */
#include "fake_backend.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra::test {

struct FakeBackend::Private
{
    struct Answer
    {
        // A lookup that finds no script yields a default-built Answer, so this initial value is
        // what turns unscripted requests into 404.
        int status = 404;
        QByteArray body;
        int delayMs = 0;
        Fault fault = Fault::none;
        bool stream = false;
    };

    QTcpServer server;
    QHash<QString, Answer> answers;
    QList<Request> requests;
    // Guarded pointers, because a socket deletes itself after disconnecting while its entry stays
    // here.
    QList<QPointer<QTcpSocket>> streams;

    // The query is not part of the key: "GET /a?x=1" and "GET /a" both find the answer stored
    // under "GET /a".
    static QString key(const QString &method, const QString &path) { return method + QLatin1Char(' ') + path; }

    void accept();
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Answer &answer);
};

void FakeBackend::Private::accept()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Runs on every readyRead and parses from the first byte again, since a request may arrive in
// several parts; nothing is recorded until it is complete.
void FakeBackend::Private::read(QTcpSocket *socket)
{
    // The request so far lives on the socket until it is whole.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    // Bytes that follow an already handled request must not record or answer it a second time.
    if (headEnd < 0 || socket->property("done").toBool())
        return;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request r;
    r.method = QString::fromLatin1(requestLine.value(0));
    const QByteArray target = requestLine.value(1);
    const qsizetype q = target.indexOf('?');
    r.path = QString::fromUtf8(q < 0 ? target : target.left(q));
    r.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        r.headers.insert(name, value);
        if (name == "content-length")
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with headEnd 60 and a length of 10, the request is
    // whole at 74 bytes. Without a Content-Length it is whole once the head is.
    if (received.size() < headEnd + 4 + length)
        return;
    r.body = received.mid(headEnd + 4, length);
    socket->setProperty("done", true);
    requests.append(r);
    // A copy, so scripting the path anew does not change an answer already waiting out its delay.
    const Answer scripted = answers.value(key(r.method, r.path));
    // The request is already recorded by now, and the socket is left open.
    if (scripted.fault == Fault::silent)
        return;
    if (scripted.delayMs <= 0) {
        answer(socket, scripted);
        return;
    }
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(scripted.delayMs, socket, [this, alive, scripted] {
        if (alive)
            answer(alive, scripted);
    });
}

void FakeBackend::Private::answer(QTcpSocket *socket, const Answer &answer)
{
    // No length is announced, so the client reads on until the connection closes.
    if (answer.stream) {
        socket->write("HTTP/1.1 200 Scripted\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
                      "Connection: close\r\n\r\n"
            + answer.body);
        socket->flush();
        streams.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    if (!answer.body.isEmpty())
        head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    // The head above keeps the full size: a 5-byte body announces 5 and sends 2.
    const QByteArray body = answer.fault == Fault::cutShort ? answer.body.left(answer.body.size() / 2) : answer.body;
    socket->write(head + body);
    socket->flush();
    // Qt closes only after the pending bytes are written, so the answer is not lost.
    socket->disconnectFromHost();
}

FakeBackend::FakeBackend()
    : d(std::make_unique<Private>())
{
    QObject::connect(&d->server, &QTcpServer::newConnection, &d->server, [this] { d->accept(); });
    // Port 0 lets the system pick a free one.
    if (!d->server.listen(QHostAddress::LocalHost, 0))
        qFatal("fake backend cannot listen: %s", qPrintable(d->server.errorString()));
}

// Defined here because unique_ptr needs the complete Private to destroy it.
FakeBackend::~FakeBackend() = default;

QString FakeBackend::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(d->server.serverPort());
}

void FakeBackend::respond(
    const QString &method, const QString &path, int status, const QByteArray &body, int delayMs, Fault fault)
{
    d->answers.insert(Private::key(method, path), { status, body, delayMs, fault });
}

void FakeBackend::respondWithStream(const QString &method, const QString &path, const QByteArray &first)
{
    Private::Answer answer { 200, first };
    answer.stream = true;
    d->answers.insert(Private::key(method, path), answer);
}

void FakeBackend::pushToStreams(const QByteArray &bytes)
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(d->streams)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(bytes);
            socket->flush();
        }
    }
}

void FakeBackend::closeStreams()
{
    // Emptying the list first makes openStreams() drop to 0 at once, even while sockets are still
    // closing.
    const QList<QPointer<QTcpSocket>> streams = std::exchange(d->streams, {});
    for (const QPointer<QTcpSocket> &socket : streams) {
        if (socket)
            socket->disconnectFromHost();
    }
}

int FakeBackend::openStreams() const
{
    int open = 0;
    for (const QPointer<QTcpSocket> &socket : std::as_const(d->streams))
        open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

QList<FakeBackend::Request> FakeBackend::requests() const
{
    return d->requests;
}

FakeBackend::Request FakeBackend::last() const
{
    return d->requests.isEmpty() ? Request() : d->requests.last();
}

void FakeBackend::clearRequests()
{
    d->requests.clear();
}

} // namespace quendra::test
