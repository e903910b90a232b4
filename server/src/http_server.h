#pragma once

#include "http_connection.h"
#include "http_limits.h"

#include <QString>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>

namespace quendra::server {

/// Accepts connections on the I/O thread and serves each with an HttpConnection, up to the
/// connection cap.
class HttpServer
{
public:
    /// hub takes the connections that become event streams (none without it).
    HttpServer(boost::asio::io_context &io, const HttpLimits &limits, Dispatch dispatch, EventHub *hub = nullptr);

    /// Binds host:port (port 0 picks one) and listens; false with error set otherwise.
    bool listen(const QString &host, quint16 port, QString *error);
    quint16 port() const;
    void start();
    /// Stops accepting; connections already open are left to the I/O context.
    void close();

private:
    void accept();

    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
    HttpLimits m_limits;
    Dispatch m_dispatch;
    EventHub *m_hub = nullptr;
    std::shared_ptr<std::atomic<std::size_t>> m_open = std::make_shared<std::atomic<std::size_t>>(0);
};

} // namespace quendra::server
