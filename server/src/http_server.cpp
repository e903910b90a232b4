/*
 * Opens a listening socket and keeps a chain of asynchronous accepts going on the I/O context.
 * Each finished accept hands its socket to a connection and starts the next one, or waits on a
 * timer after an error. listen() must succeed before start(), and the server must outlive its
 * pending handlers, which hold a bare this.
 */
#include "http_server.h"

#include "log.h"

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

HttpServer::HttpServer(net::io_context &io, const HttpLimits &limits, Dispatch dispatch, EventHub *hub)
    : m_acceptor(io)
    , m_retry(io)
    , m_limits(limits)
    , m_dispatch(std::move(dispatch))
    , m_hub(hub)
{ }

bool HttpServer::listen(const QString &host, quint16 port, QString *error)
{
    boost::system::error_code failure;
    const auto address = net::ip::make_address(host.toStdString(), failure);
    const tcp::endpoint endpoint(address, port);
    // Each step runs only while failure is clear, so the caller gets the first error.
    if (!failure)
        m_acceptor.open(endpoint.protocol(), failure);
    // Only addresses left in TIME_WAIT are reused; a second server never shares the port.
    if (!failure)
        m_acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
    if (!failure)
        m_acceptor.bind(endpoint, failure);
    if (!failure)
        m_acceptor.listen(net::socket_base::max_listen_connections, failure);
    if (failure) {
        *error = QString::fromStdString(failure.message());
        return false;
    }
    return true;
}

quint16 HttpServer::port() const
{
    boost::system::error_code ignored;
    return m_acceptor.local_endpoint(ignored).port();
}

void HttpServer::start()
{
    accept();
}

void HttpServer::close()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_retry.cancel();
}

void HttpServer::accept()
{
    m_acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        // is_open() also ends the chain when an accept or a retry had already completed as close()
        // ran and so carries no abort error.
        if (error == net::error::operation_aborted || !m_acceptor.is_open())
            return;
        if (error) {
            // Out of file descriptors, most likely: try again shortly rather than spin.
            logLine(u"Cannot accept a connection: "_s + QString::fromStdString(error.message()));
            m_retry.expires_after(std::chrono::milliseconds(100));
            m_retry.async_wait([this](boost::system::error_code waitError) {
                if (!waitError)
                    accept();
            });
            // The timer's handler resumes the chain; calling accept() here too would run two.
            return;
        }
        // With a cap of 512, a socket accepted while 512 are open is refused; it gets no counter,
        // so refusals take no place.
        if (*m_open >= m_limits.connections)
            std::make_shared<HttpConnection>(std::move(socket), m_limits, m_dispatch, nullptr)->refuse();
        else
            std::make_shared<HttpConnection>(std::move(socket), m_limits, m_dispatch, m_open, m_hub)->start();
        accept();
    });
}

} // namespace quendra::server
