#include "http_connection.h"

#include "event_hub.h"
#include "router.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <string_view>
#include <utility>

namespace quendra::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

std::string_view view(const QByteArray &bytes)
{
    return { bytes.constData(), size_t(bytes.size()) };
}

QByteArray bytes(beast::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool isParseError(const beast::error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_method).category()
        && error != http::error::end_of_stream && error != http::error::partial_message;
}

} // namespace

HttpConnection::HttpConnection(tcp::socket socket, const HttpLimits &limits, Dispatch dispatch,
    std::shared_ptr<std::atomic<std::size_t>> open, EventHub *hub)
    : m_stream(std::move(socket))
    , m_limits(limits)
    , m_dispatch(std::move(dispatch))
    , m_open(std::move(open))
    , m_hub(hub)
{
    beast::error_code ignored;
    // Answers are written whole in one go; Nagle would hold the last segment for the peer's ACK.
    m_stream.socket().set_option(tcp::no_delay(true), ignored);
    const auto endpoint = m_stream.socket().remote_endpoint(ignored);
    if (!ignored)
        m_peer = QString::fromStdString(endpoint.address().to_string());
    if (m_open)
        ++*m_open;
}

HttpConnection::~HttpConnection()
{
    if (m_open)
        --*m_open;
}

void HttpConnection::start()
{
    awaitRequest();
}

void HttpConnection::refuse()
{
    refuseAndClose(503, "Too many connections");
}

// The whole-request deadline starts with a request's first byte; until then the idle limit holds.
void HttpConnection::awaitRequest()
{
    m_parser.emplace();
    m_parser->header_limit(std::uint32_t(m_limits.headerBytes));
    m_parser->body_limit(m_limits.bodyBytes);
    if (m_buffer.size() > 0) {
        readHeader();
        return;
    }
    m_stream.expires_after(m_limits.idleLimit);
    m_stream.async_read_some(
        m_buffer.prepare(4096), [self = shared_from_this()](beast::error_code error, std::size_t n) {
            if (error)
                return self->close();
            self->m_buffer.commit(n);
            self->readHeader();
        });
}

void HttpConnection::readHeader()
{
    m_stream.expires_after(m_limits.requestDeadline);
    http::async_read_header(m_stream, m_buffer, *m_parser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(beast::error_code error)
{
    if (error == http::error::header_limit) {
        // Without a line break the request line alone is too long.
        const auto data = m_buffer.cdata();
        const std::string_view seen(static_cast<const char *>(data.data()), data.size());
        if (seen.find("\r\n") == std::string_view::npos)
            return refuseAndClose(414, "The request line is too long");
        return refuseAndClose(431, "The header is too large");
    }
    // The parser compares a Content-Length with the body limit as soon as it reads it.
    if (error == http::error::body_limit)
        return refuseAndClose(413, "The body is too large");
    if (isParseError(error))
        return refuseAndClose(400, "Malformed request");
    if (error)
        return close();

    const auto &request = m_parser->get();
    if (size_t(std::distance(request.begin(), request.end())) > m_limits.headerFields)
        return refuseAndClose(431, "Too many header fields");
    if (request.find(http::field::transfer_encoding) != request.end())
        return refuseAndClose(411, "Send the body with a Content-Length");
    const auto encoding = request[http::field::content_encoding];
    if (!encoding.empty() && !beast::iequals(encoding, "identity"))
        return refuseAndClose(415, "Compressed bodies are not accepted");

    if (m_parser->is_done())
        return dispatch();
    if (beast::iequals(request[http::field::expect], "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(m_stream, net::buffer(kContinue.data(), kContinue.size()),
            [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return self->close();
                self->readBody();
            });
        return;
    }
    readBody();
}

void HttpConnection::readBody()
{
    http::async_read(m_stream, m_buffer, *m_parser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(beast::error_code error)
{
    if (error == http::error::body_limit)
        return refuseAndClose(413, "The body is too large");
    if (isParseError(error))
        return refuseAndClose(400, "Malformed request");
    if (error)
        return close();
    dispatch();
}

void HttpConnection::dispatch()
{
    auto &message = m_parser->get();
    Request request;
    request.method = bytes(message.method_string());
    const QByteArray target = bytes(message.target());
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.authorization = bytes(message[http::field::authorization]);
    request.body = QByteArray(message.body().data(), qsizetype(message.body().size()));
    request.peerAddress = m_peer;
    const auto [first, end] = message.equal_range("X-Forwarded-For");
    for (auto field = first; field != end; ++field) {
        if (!request.forwardedFor.isEmpty())
            request.forwardedFor += ',';
        request.forwardedFor += bytes(field->value());
    }
    const auto [firstKey, endKey] = message.equal_range("Idempotency-Key");
    for (auto field = firstKey; field != endKey; ++field)
        request.idempotencyKeys.append(bytes(field->value()));
    const bool keepAlive = message.keep_alive();
    m_parser.reset();

    // The workers may take their time; the request's deadline is over, the write has its own.
    m_stream.expires_never();
    auto done = [self = shared_from_this(), keepAlive](Response &&response) mutable {
        // Only the I/O thread touches the connection, and it drops the last reference to it.
        auto executor = self->m_stream.get_executor();
        net::post(executor, [self = std::move(self), keepAlive, response = std::move(response)]() mutable {
            self->respond(std::move(response), !keepAlive);
        });
    };
    if (!m_dispatch(std::move(request), std::move(done)))
        respond(errorResponse(503, "Busy, try again"), !keepAlive);
}

void HttpConnection::respond(Response &&response, bool close)
{
    if (response.eventStream) {
        if (m_hub && m_open)
            return startEventStream(*response.eventStream);
        response = Router::notFound();
    }
    m_answerBody = std::move(response.body);
    m_answer.emplace(static_cast<http::status>(response.status), 11);
    Answer &answer = *m_answer;
    if (!response.contentType.isEmpty())
        answer.set(http::field::content_type, view(response.contentType));
    for (const auto &[name, value] : std::as_const(response.headers))
        answer.set(view(name), view(value));
    answer.body() = beast::span<char>(m_answerBody.data(), size_t(m_answerBody.size()));
    answer.keep_alive(!close);
    answer.prepare_payload();

    m_stream.expires_after(m_limits.writeDeadline);
    http::async_write(m_stream, answer, [self = shared_from_this(), close](beast::error_code error, std::size_t) {
        self->m_answer.reset();
        self->m_answerBody.clear();
        if (error)
            return self->close();
        if (close)
            return self->lingerAndClose();
        self->awaitRequest();
    });
}

// The socket and its place among the open connections go to the stream; this object ends.
void HttpConnection::startEventStream(const EventStreamStart &start)
{
    m_parser.reset();
    m_buffer.clear();
    auto stream = std::make_shared<EventStream>(
        m_stream.release_socket(), std::exchange(m_open, nullptr), m_limits.writeDeadline, start);
    m_hub->add(stream, start.seq);
}

// The request was not read whole (or not at all): nothing more can be read from this connection.
void HttpConnection::refuseAndClose(int status, const char *message)
{
    m_parser.reset();
    m_buffer.clear();
    respond(errorResponse(status, message), true);
}

void HttpConnection::lingerAndClose()
{
    beast::error_code ignored;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    m_stream.expires_after(m_limits.lingerLimit);
    m_drained = std::make_unique<std::array<char, 4096>>();
    m_drainedBytes = 0;
    drain();
}

void HttpConnection::drain()
{
    m_stream.async_read_some(
        net::buffer(*m_drained), [self = shared_from_this()](beast::error_code error, std::size_t n) {
            self->m_drainedBytes += n;
            if (error || self->m_drainedBytes > self->m_limits.lingerBytes)
                return self->close();
            self->drain();
        });
}

void HttpConnection::close()
{
    beast::error_code ignored;
    m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    m_stream.close();
}

} // namespace quendra::server
