#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace quendra::test {

/// A scripted HTTP backend on 127.0.0.1 with an ephemeral port, served on the test's own event
/// loop (QCoro::waitFor runs it). Tests set the answer for a method and path and read back what
/// was sent. Unscripted requests answer 404.
class FakeBackend
{
public:
    struct Request
    {
        QString method;
        QString path; // without the query
        QString query; // without "?"
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    /// How an answer misbehaves.
    enum class Fault {
        none,
        /// Declares the whole body's length but closes after sending only its first half.
        cutShort,
        /// Accepts the request and never answers.
        silent,
    };

    FakeBackend();
    ~FakeBackend();

    /// "http://127.0.0.1:<port>"
    QString url() const;

    /// Answers every later method+path request with status and body, after delayMs.
    void respond(const QString &method, const QString &path, int status, const QByteArray &body = {}, int delayMs = 0,
        Fault fault = Fault::none);

    /// Answers every later method+path request with status 200 and a text/event-stream head
    /// followed by first, and holds the connection open: pushToStreams() writes to it.
    void respondWithStream(const QString &method, const QString &path, const QByteArray &first = {});
    /// Writes bytes to every stream held open.
    void pushToStreams(const QByteArray &bytes);
    /// Ends every stream held open (as a restarted server would).
    void closeStreams();
    int openStreams() const;

    QList<Request> requests() const;
    /// The last request, or an empty one when none arrived.
    Request last() const;
    void clearRequests();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quendra::test
