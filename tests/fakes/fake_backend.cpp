#include "fake_backend.h"

#include <httplib.h>

#include <QMutex>
#include <QMutexLocker>

#include <thread>

namespace quendra::test {

struct FakeBackend::Private
{
    struct Answer
    {
        int status = 404;
        QByteArray body;
    };

    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable QMutex mutex;
    QHash<QString, Answer> answers;
    QList<Request> requests;

    static QString key(const QString &method, const QString &path) { return method + QLatin1Char(' ') + path; }
};

FakeBackend::FakeBackend()
    : d(std::make_unique<Private>())
{
    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        Request r;
        r.method = QString::fromStdString(req.method);
        r.path = QString::fromStdString(req.path);
        const auto q = req.target.find('?');
        if (q != std::string::npos)
            r.query = QString::fromStdString(req.target.substr(q + 1));
        for (const auto &[name, value] : req.headers)
            r.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
        r.body = QByteArray::fromStdString(req.body);

        Private::Answer answer;
        {
            QMutexLocker lock(&d->mutex);
            d->requests.append(r);
            answer = d->answers.value(Private::key(r.method, r.path));
        }
        res.status = answer.status;
        if (!answer.body.isEmpty())
            res.set_content(answer.body.toStdString(), "application/json");
    };
    // One request per connection: a kept-alive idle connection would hold stop() for seconds.
    d->server.set_keep_alive_max_count(1);
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Delete(".*", handler);
    // The socket listens once bound, so requests queue until the accept loop runs.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() is a no-op until the loop runs; a fixture destroyed sooner would never join.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBackend::~FakeBackend()
{
    d->server.stop();
    d->thread.join();
}

QString FakeBackend::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void FakeBackend::respond(const QString &method, const QString &path, int status, const QByteArray &body)
{
    QMutexLocker lock(&d->mutex);
    d->answers.insert(Private::key(method, path), {status, body});
}

QList<FakeBackend::Request> FakeBackend::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests;
}

FakeBackend::Request FakeBackend::last() const
{
    QMutexLocker lock(&d->mutex);
    return d->requests.isEmpty() ? Request() : d->requests.last();
}

void FakeBackend::clearRequests()
{
    QMutexLocker lock(&d->mutex);
    d->requests.clear();
}

} // namespace quendra::test
