/*
 * Sends each template change to the backend as a coroutine and mirrors the backend's list in
 * m_templates. A successful add, update or delete ends in loadTemplates, which replaces the list
 * as a whole instead of patching single rows. A failed call leaves the list as it was.
 */
#include "todo_template_controller.h"

#include "json_writer.h"
#include "net/backend_api.h"
#include "store_registry.h"

#include <QPointer>

namespace quendra {

namespace {

// Takes the template by value, so clearing the id leaves the caller's object alone.
QByteArray withoutId(TodoTemplate t)
{
    t.id.reset();
    return t.toJson();
}

} // namespace

TodoTemplateController::TodoTemplateController(QObject *parent)
    : QObject(parent)
{ }

TodoTemplateController *TodoTemplateController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoTemplateController>();
}

QCoro::Task<> TodoTemplateController::loadTemplates()
{
    QPointer<TodoTemplateController> self(this);
    auto request = BackendClient::instance().call(api::loadTemplates);
    auto result = co_await request;
    // The store may be destroyed while the request is pending; self is null then and the result is
    // dropped instead of being written into a dead member.
    if (result && self)
        m_templates.replaceAll(std::move(*result));
}

QCoro::Task<> TodoTemplateController::addTemplate(TodoTemplate t)
{
    auto request = BackendClient::instance().call(api::addTemplate, { .body = withoutId(t) });
    const auto result = co_await request;
    if (result)
        co_await loadTemplates();
}

QCoro::Task<> TodoTemplateController::updateTemplate(qint64 id, TodoTemplate t)
{
    auto request = BackendClient::instance().call(api::updateTemplate, { .id = id, .body = t.toJson() });
    const auto result = co_await request;
    if (result)
        co_await loadTemplates();
}

QCoro::Task<> TodoTemplateController::deleteTemplate(qint64 id)
{
    auto request = BackendClient::instance().call(api::deleteTemplate, { .id = id });
    const auto result = co_await request;
    if (result)
        co_await loadTemplates();
}

QCoro::Task<> TodoTemplateController::reorderTemplates(QList<qint64> ids)
{
    // The body is a bare JSON array of ids in their new order, such as [3,1,2].
    JsonWriter w;
    w.beginArray();
    for (qint64 id : std::as_const(ids))
        w.value(id);
    w.endArray();
    auto request = BackendClient::instance().call(api::reorderTemplates, { .body = w.take() });
    co_await request;
}

} // namespace quendra
