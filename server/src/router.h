#pragma once

#include "http_message.h"

#include <QByteArray>
#include <QList>
#include <functional>

namespace quendra::server {

class Database;

/// The route table. Runs every handler the same way: on the calling worker's database, with a
/// signed-in user where the route wants one (401 otherwise), and with HttpError, malformed
/// records (400) and database failures (500) turned into responses.
class Router
{
public:
    enum class Method { get, post, put, del };
    /// Where a route runs: password routes hash, so they get threads of their own and a flood of
    /// sign-ins never holds the workers that serve signed-in users.
    enum class Pool { records, passwords };

    using OpenHandler = std::function<void(const Request &, Response &, Database &)>;
    using UserHandler = std::function<void(const Request &, Response &, Database &, qint64 userId)>;

    struct Route
    {
        Method method;
        QList<QByteArray> segments; // "{id}" matches a run of digits
        Pool pool;
        std::function<void(const Request &, Response &)> run;
    };

    /// A route anyone may call (sign-in and registration); it runs on the password pool. A
    /// malformed Idempotency-Key is refused; keeping answers is the handler's to do.
    void open(Method method, const char *pattern, OpenHandler handler);
    /// A route that needs a valid bearer token; the handler gets the token's user. A write with
    /// an Idempotency-Key runs once per account and key (IdempotentWrite).
    void signedIn(Method method, const char *pattern, UserHandler handler);

    /// The route for a request, or nullptr; sets request.pathId from the path.
    const Route *find(Request &request) const;
    /// Runs route for request on the calling thread's database.
    static Response run(const Route &route, const Request &request);
    /// 404 for requests that match no route.
    static Response notFound();

private:
    void add(Method method, const char *pattern, Pool pool, std::function<void(const Request &, Response &)> run);

    QList<Route> m_routes;
};

/// Runs handler and turns whatever it throws into the answer: HttpError's status, 400 for a
/// malformed record, 500 for a database failure.
Response answerOf(const Request &request, const std::function<void(Response &)> &handler);

/// Responses: JSON text with a status, and the empty 204.
void sendJson(Response &response, int status, const QByteArray &json);
void sendNoContent(Response &response);
/// {"error": message} with status.
Response errorResponse(int status, const char *message);

/// The decimal id in the path; 404 when it is not a usable id.
qint64 pathId(const Request &request);

} // namespace quendra::server
