#include "router.h"

#include "auth.h"
#include "database.h"
#include "http_error.h"
#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "session_repository.h"

#include <QString>
#include <httplib.h>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

void sendError(httplib::Response &response, int status, const char *message)
{
    JsonWriter w;
    w.beginObject().field(u"error", QString::fromUtf8(message)).endObject();
    response.headers.clear();
    sendJson(response, status, w.text());
}

// Runs handler and turns whatever it throws into a response. Nothing of the request is logged.
void guarded(const httplib::Request &request, httplib::Response &response, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const HttpError &e) {
        sendError(response, e.status(), e.what());
    } catch (const JsonFormatError &) {
        sendError(response, 400, "The body does not have the expected form");
    } catch (const DatabaseError &e) {
        logLine(u"Database error on "_s + QString::fromStdString(request.method) + u' '
            + QString::fromStdString(request.matches.empty() ? std::string() : request.matches[0].str()) + u": "_s
            + QString::fromUtf8(e.what()));
        sendError(response, 500, "Internal error");
    } catch (const std::bad_alloc &) {
        logLine(u"Out of memory while answering a request"_s);
        sendError(response, 503, "Busy");
    }
}

std::optional<qint64> signedInUser(const httplib::Request &request, Database &db)
{
    const auto token = auth::bearerToken(QString::fromStdString(request.get_header_value("Authorization")));
    if (!token)
        return std::nullopt;
    return SessionRepository(db).userFor(auth::tokenDigest(*token));
}

} // namespace

Router::Router(httplib::Server &server)
    : m_server(server)
{ }

void Router::add(
    Method method, const char *pattern, std::function<void(const httplib::Request &, httplib::Response &)> handler)
{
    switch (method) {
    case Method::get:
        m_server.Get(pattern, std::move(handler));
        break;
    case Method::post:
        m_server.Post(pattern, std::move(handler));
        break;
    case Method::put:
        m_server.Put(pattern, std::move(handler));
        break;
    case Method::del:
        m_server.Delete(pattern, std::move(handler));
        break;
    }
}

void Router::open(Method method, const char *pattern, OpenHandler handler)
{
    add(method, pattern, [handler = std::move(handler)](const httplib::Request &request, httplib::Response &response) {
        guarded(request, response, [&] { handler(request, response, Database::current()); });
    });
}

void Router::signedIn(Method method, const char *pattern, UserHandler handler)
{
    add(method, pattern, [handler = std::move(handler)](const httplib::Request &request, httplib::Response &response) {
        guarded(request, response, [&] {
            Database &db = Database::current();
            const auto user = signedInUser(request, db);
            if (!user)
                throw HttpError(401, "Sign in first");
            handler(request, response, db, *user);
        });
    });
}

void installRequestGuards(httplib::Server &server, size_t payloadLimit)
{
    server.set_pre_routing_handler([payloadLimit](const httplib::Request &request, httplib::Response &response) {
        const auto refuse = [&](int status, const char *message) {
            sendError(response, status, message);
            // The body stays unread: this connection cannot carry another request.
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        };
        if (request.has_header("Transfer-Encoding"))
            return refuse(411, "Send the body with a Content-Length");
        const std::string encoding = request.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return refuse(415, "Compressed bodies are not accepted");
        // Bodies a little over the limit are read and dropped by the server so the client sees
        // the 413; absurd announcements are refused without reading.
        if (request.has_header("Content-Length")
            && request.get_header_value<uint64_t>("Content-Length") > 16 * payloadLimit)
            return refuse(413, "The body is too large");
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

void sendJson(httplib::Response &response, int status, const QByteArray &json)
{
    response.status = status;
    response.set_content(json.constData(), size_t(json.size()), "application/json; charset=utf-8");
}

void sendNoContent(httplib::Response &response)
{
    response.status = 204;
}

qint64 pathId(const httplib::Request &request)
{
    if (request.matches.size() < 2)
        throw HttpError::notFound();
    bool ok = false;
    const qint64 id = QString::fromStdString(request.matches[1].str()).toLongLong(&ok);
    if (!ok || id <= 0)
        throw HttpError::notFound();
    return id;
}

} // namespace quendra::server
