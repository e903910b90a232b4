#pragma once

#include "http_limits.h"
#include "http_message.h"

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <memory>
#include <optional>

namespace quendra::server {

class EventHub;

/// Hands a whole request to the workers and calls done, from any thread, with its answer. False
/// when the workers' queue is full (done is then never called).
using Dispatch = std::function<bool(Request &&request, std::function<void(Response &&)> done)>;

/// One client connection on the I/O thread. Reads a request within the limits, hands it to the
/// workers, writes the answer and waits for the next one; while a client is slow or idle it holds
/// nothing but its socket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection>
{
public:
    /// open counts the connections being served; nullptr for one that is only refused. An answer
    /// that is an event stream goes to hub with the connection (and its place in open).
    HttpConnection(boost::asio::ip::tcp::socket socket, const HttpLimits &limits, Dispatch dispatch,
        std::shared_ptr<std::atomic<std::size_t>> open, EventHub *hub = nullptr);
    ~HttpConnection();
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    void start();
    /// Answers 503 and closes: the server has no room for another connection.
    void refuse();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Answer = boost::beast::http::response<boost::beast::http::span_body<char>>;

    void awaitRequest();
    void readHeader();
    void onHeader(boost::beast::error_code error);
    void readBody();
    void onBody(boost::beast::error_code error);
    void dispatch();
    void respond(Response &&response, bool close);
    void startEventStream(const EventStreamStart &start);
    void refuseAndClose(int status, const char *message);
    void lingerAndClose();
    void drain();
    void close();

    boost::beast::tcp_stream m_stream;
    const HttpLimits m_limits;
    Dispatch m_dispatch;
    std::shared_ptr<std::atomic<std::size_t>> m_open;
    EventHub *m_hub = nullptr;
    QString m_peer;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    QByteArray m_answerBody;
    std::optional<Answer> m_answer;
    // Only while lingering: most connections never need it.
    std::unique_ptr<std::array<char, 4096>> m_drained;
    std::size_t m_drainedBytes = 0;
};

} // namespace quendra::server
