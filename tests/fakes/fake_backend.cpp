#include "fake_backend.h"

#include <QMutex>
#include <QMutexLocker>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <memory>
#include <thread>

namespace quendra::test {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

struct FakeBackend::Private
{
    struct Answer
    {
        int status = 404;
        QByteArray body;
    };

    // One request per connection: a kept-alive idle connection would outlive the fixture.
    struct Exchange
    {
        explicit Exchange(tcp::socket s)
            : socket(std::move(s))
        {
            parser.body_limit(boost::none); // tests may send large lists
        }
        tcp::socket socket;
        boost::beast::flat_buffer buffer;
        http::request_parser<http::string_body> parser;
        http::response<http::string_body> response;
    };

    net::io_context io;
    tcp::acceptor acceptor { io, tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), 0) };
    std::thread thread;
    mutable QMutex mutex;
    QHash<QString, Answer> answers;
    QList<Request> requests;

    static QString key(const QString &method, const QString &path) { return method + QLatin1Char(' ') + path; }

    void accept()
    {
        acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (error)
                return;
            serve(std::make_shared<Exchange>(std::move(socket)));
            accept();
        });
    }

    void serve(const std::shared_ptr<Exchange> &exchange)
    {
        http::async_read(exchange->socket, exchange->buffer, exchange->parser,
            [this, exchange](boost::system::error_code error, std::size_t) {
                if (error)
                    return;
                const Answer answer = record(exchange->parser.get());
                auto &response = exchange->response;
                response.result(static_cast<unsigned>(answer.status));
                // Statuses that cannot carry a body go out without the scripted one.
                const bool bodyless = answer.status < 200 || answer.status == 204 || answer.status == 304;
                if (!answer.body.isEmpty() && !bodyless) {
                    response.set(http::field::content_type, "application/json");
                    response.body() = answer.body.toStdString();
                }
                response.keep_alive(false);
                response.prepare_payload();
                http::async_write(exchange->socket, response, [exchange](boost::system::error_code, std::size_t) {
                    boost::system::error_code ignored;
                    exchange->socket.shutdown(tcp::socket::shutdown_both, ignored);
                });
            });
    }

    Answer record(const http::request<http::string_body> &message)
    {
        Request r;
        r.method = QString::fromStdString(std::string(message.method_string()));
        const QByteArray target = QByteArray::fromStdString(std::string(message.target()));
        const qsizetype question = target.indexOf('?');
        r.path = QString::fromUtf8(QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
        if (question >= 0)
            r.query = QString::fromUtf8(target.mid(question + 1));
        for (const auto &field : message)
            r.headers.insert(QByteArray::fromStdString(std::string(field.name_string())).toLower(),
                QByteArray::fromStdString(std::string(field.value())));
        r.body = QByteArray::fromStdString(message.body());

        QMutexLocker lock(&mutex);
        requests.append(r);
        return answers.value(key(r.method, r.path));
    }
};

FakeBackend::FakeBackend()
    : d(std::make_unique<Private>())
{
    // The socket listens once bound, so requests queue until the loop runs.
    d->acceptor.listen();
    d->accept();
    d->thread = std::thread([this] { d->io.run(); });
}

FakeBackend::~FakeBackend()
{
    net::post(d->io, [this] {
        boost::system::error_code ignored;
        d->acceptor.close(ignored);
        d->io.stop();
    });
    d->thread.join();
}

QString FakeBackend::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->acceptor.local_endpoint().port());
}

void FakeBackend::respond(const QString &method, const QString &path, int status, const QByteArray &body)
{
    QMutexLocker lock(&d->mutex);
    d->answers.insert(Private::key(method, path), { status, body });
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
