#include "router.h"

#include "auth.h"
#include "backend_clock.h"
#include "database.h"
#include "http_error.h"
#include "idempotent_write.h"
#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "session_repository.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

const char *methodName(Router::Method method)
{
    switch (method) {
    case Router::Method::get:
        return "GET";
    case Router::Method::post:
        return "POST";
    case Router::Method::put:
        return "PUT";
    case Router::Method::del:
        return "DELETE";
    }
    return "";
}

// Runs handler and turns whatever it throws into a response. Nothing of the request is logged.
void guarded(const Request &request, Response &response, const std::function<void()> &handler)
{
    try {
        handler();
        return;
    } catch (const HttpError &e) {
        response = errorResponse(e.status(), e.what());
    } catch (const JsonFormatError &) {
        response = errorResponse(400, "The body does not have the expected form");
    } catch (const DatabaseError &e) {
        logLine(u"Database error on "_s + QString::fromLatin1(request.method) + u' ' + QString::fromUtf8(request.path)
            + u": "_s + QString::fromUtf8(e.what()));
        response = errorResponse(500, "Internal error");
    } catch (const std::bad_alloc &) {
        logLine(u"Out of memory while answering a request"_s);
        response = errorResponse(503, "Busy");
    } catch (const std::exception &) {
        logLine(u"Unexpected failure while answering a request"_s);
        response = errorResponse(500, "Internal error");
    }
}

std::optional<qint64> signedInUser(const Request &request, Database &db)
{
    const auto token = auth::bearerToken(QString::fromLatin1(request.authorization));
    if (!token)
        return std::nullopt;
    return SessionRepository(db).userFor(auth::tokenDigest(*token), backendSeconds());
}

bool isDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void Router::add(Method method, const char *pattern, Pool pool, std::function<void(const Request &, Response &)> run)
{
    m_routes.append({ method, QByteArray(pattern).split('/'), pool, std::move(run) });
}

void Router::open(Method method, const char *pattern, OpenHandler handler)
{
    add(method, pattern, Pool::passwords, [handler = std::move(handler)](const Request &request, Response &response) {
        guarded(request, response, [&] {
            IdempotentWrite::keyOf(request); // a malformed key is refused here too
            handler(request, response, Database::current());
        });
    });
}

void Router::signedIn(Method method, const char *pattern, UserHandler handler)
{
    add(method, pattern, Pool::records, [handler = std::move(handler)](const Request &request, Response &response) {
        guarded(request, response, [&] {
            const auto key = IdempotentWrite::keyOf(request);
            Database &db = Database::current();
            const auto user = signedInUser(request, db);
            if (!user)
                throw HttpError(401, "Sign in first");
            if (!key) {
                handler(request, response, db, *user);
                return;
            }
            IdempotentWrite write(db, u"user:"_s + QString::number(*user), *key, request);
            response = write.run([&] { db.lockAccount(*user); },
                [&] { return answerOf(request, [&](Response &answer) { handler(request, answer, db, *user); }); });
        });
    });
}

const Router::Route *Router::find(Request &request) const
{
    const QList<QByteArray> segments = request.path.split('/');
    for (const Route &route : m_routes) {
        if (request.method != methodName(route.method) || route.segments.size() != segments.size())
            continue;
        QByteArray id;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            if (route.segments[i] == "{id}") {
                matches = isDigits(segments[i]);
                id = segments[i];
            } else {
                matches = route.segments[i] == segments[i];
            }
        }
        if (matches) {
            request.pathId = id;
            return &route;
        }
    }
    return nullptr;
}

Response Router::run(const Route &route, const Request &request)
{
    Response response;
    route.run(request, response);
    return response;
}

Response Router::notFound()
{
    return errorResponse(404, "Not found");
}

void sendJson(Response &response, int status, const QByteArray &json)
{
    response.status = status;
    response.contentType = "application/json; charset=utf-8";
    response.body = json;
}

void sendNoContent(Response &response)
{
    response.status = 204;
    response.contentType.clear();
    response.body.clear();
}

Response answerOf(const Request &request, const std::function<void(Response &)> &handler)
{
    Response response;
    guarded(request, response, [&] { handler(response); });
    return response;
}

Response errorResponse(int status, const char *message)
{
    JsonWriter w;
    w.beginObject().field(u"error", QString::fromUtf8(message)).endObject();
    Response response;
    sendJson(response, status, w.text());
    return response;
}

qint64 pathId(const Request &request)
{
    bool ok = false;
    const qint64 id = request.pathId.toLongLong(&ok);
    if (!ok || id <= 0)
        throw HttpError::notFound();
    return id;
}

} // namespace quendra::server
