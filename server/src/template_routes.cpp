/*
 * Serves the signed-in user's task templates under /api/Template. A handler reads the path id or
 * the JSON body, checks the values against the record limits where a template is sent, and calls a
 * TemplateRepository built for that request with the user's id as owner. The repository reports
 * refusal by an empty or false result, which the handlers turn into an HttpError: 409 for a full
 * account, 404 for an unknown id.
 */
#include "database.h"
#include "http_error.h"
#include "json_body.h"
#include "json_reader.h"
#include "json_writer.h"
#include "record_limits.h"
#include "router.h"
#include "routes.h"
#include "template_repository.h"

#include <QSet>

namespace quendra::server {

namespace {

QByteArray templatesToJson(const QList<TodoTemplate> &templates)
{
    JsonWriter w;
    w.beginArray();
    for (const TodoTemplate &tmpl : templates)
        tmpl.writeJson(w);
    w.endArray();
    return w.take();
}

void listTemplates(const Request &, Response &response, Database &db, qint64 userId)
{
    sendJson(response, 200, templatesToJson(TemplateRepository(db, userId).all()));
}

void addTemplate(const Request &request, Response &response, Database &db, qint64 userId)
{
    TodoTemplate tmpl = TodoTemplate::fromJson(body::object(request));
    limits::check(tmpl);
    tmpl.id.reset(); // ids are the server's to give
    const auto created = TemplateRepository(db, userId).create(tmpl, limits::kTemplatesPerUser);
    // The number in the message is written out by hand, so it has to change together with
    // limits::kTemplatesPerUser.
    if (!created)
        throw HttpError(409, "An account holds at most 1000 templates");
    sendJson(response, 201, created->toJson());
}

void updateTemplate(const Request &request, Response &response, Database &db, qint64 userId)
{
    const qint64 id = pathId(request);
    const TodoTemplate tmpl = TodoTemplate::fromJson(body::object(request));
    limits::check(tmpl);
    // The path decides which template is replaced. A body without an id is accepted; one that
    // carries an id must agree, so a PUT to 7 with id 8 in the body changes neither template.
    if (tmpl.id && *tmpl.id != id)
        throw HttpError::badRequest("The body's id differs from the path's");
    if (!TemplateRepository(db, userId).update(id, tmpl))
        throw HttpError::notFound();
    sendNoContent(response);
}

void deleteTemplate(const Request &request, Response &response, Database &db, qint64 userId)
{
    if (!TemplateRepository(db, userId).remove(pathId(request)))
        throw HttpError::notFound();
    sendNoContent(response);
}

// [5, 3, 8]: the templates' new order; each gets its position as index.
void reorderTemplates(const Request &request, Response &response, Database &db, qint64 userId)
{
    const QJsonArray array = body::array(request);
    QList<qint64> ids;
    QSet<qint64> seen;
    ids.reserve(array.size());
    for (const QJsonValue value : array) {
        const qint64 id = json::toInt(value, u"template id");
        // A repeated id would claim two positions: in [5, 3, 5] template 5 would be both 0 and 2.
        if (seen.contains(id))
            throw HttpError::badRequest("A template id appears twice");
        seen.insert(id);
        ids.append(id);
    }
    if (!TemplateRepository(db, userId).reorder(ids))
        throw HttpError::notFound();
    sendNoContent(response);
}

} // namespace

void addTemplateRoutes(Router &router)
{
    using M = Router::Method;
    router.signedIn(M::get, "/api/Template", &listTemplates);
    router.signedIn(M::post, "/api/Template", &addTemplate);
    router.signedIn(M::put, "/api/Template/reorder", &reorderTemplates);
    router.signedIn(M::put, "/api/Template/{id}", &updateTemplate);
    router.signedIn(M::del, "/api/Template/{id}", &deleteTemplate);
}

} // namespace quendra::server
