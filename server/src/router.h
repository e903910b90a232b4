#pragma once

#include <QByteArray>
#include <functional>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace quendra::server {

class Database;

/// Registers routes on the HTTP server and runs every handler the same way: on the calling
/// worker's database, with a signed-in user where the route wants one (401 otherwise), and with
/// HttpError, malformed records (400) and database failures (500) turned into responses.
class Router
{
public:
    enum class Method { get, post, put, del };

    using OpenHandler = std::function<void(const httplib::Request &, httplib::Response &, Database &)>;
    using UserHandler = std::function<void(const httplib::Request &, httplib::Response &, Database &, qint64 userId)>;

    explicit Router(httplib::Server &server);

    /// A route anyone may call (sign-in and registration).
    void open(Method method, const char *pattern, OpenHandler handler);
    /// A route that needs a valid bearer token; the handler gets the token's user.
    void signedIn(Method method, const char *pattern, UserHandler handler);

private:
    void add(Method method, const char *pattern, std::function<void(const httplib::Request &, httplib::Response &)>);

    httplib::Server &m_server;
};

/// Refuses, before any body is read, what the size limit could not see: chunked bodies (411),
/// compressed bodies (415, they could unpack to any size) and announced lengths far beyond the
/// limit (413 at once instead of reading and dropping them).
void installRequestGuards(httplib::Server &server, size_t payloadLimit);

/// Responses: JSON text with a status, and the empty 204.
void sendJson(httplib::Response &response, int status, const QByteArray &json);
void sendNoContent(httplib::Response &response);

/// The decimal id in the path's first group; 404 when it is not a usable id.
qint64 pathId(const httplib::Request &request);

} // namespace quendra::server
