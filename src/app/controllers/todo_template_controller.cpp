#include "todo_template_controller.h"

#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "net/backend_client.h"
#include "store_registry.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

using Method = BackendClient::Method;

QByteArray withoutId(TodoTemplate t)
{
    t.id.reset();
    return t.toJson();
}

} // namespace

TodoTemplateController::TodoTemplateController(QObject *parent)
    : QObject(parent)
{
}

TodoTemplateController *TodoTemplateController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoTemplateController>();
}

QCoro::Task<> TodoTemplateController::loadTemplates()
{
    try {
        const auto response = co_await BackendClient::instance().send(Method::get, u"/api/Template"_s);
        if (response.status != 200)
            co_return;
        QList<TodoTemplate> list = json::listFrom(response.json(), &TodoTemplate::fromJson);
        std::stable_sort(list.begin(), list.end(), &TodoTemplate::indexLess);
        m_templates.replaceAll(std::move(list));
    } catch (const std::exception &error) {
        logLine(u"Error loading templates: "_s + describe(error));
    }
}

QCoro::Task<> TodoTemplateController::addTemplate(TodoTemplate t)
{
    try {
        const QByteArray body = withoutId(t);
        const auto response = co_await BackendClient::instance().send(Method::post, u"/api/Template"_s, body);
        if (response.status == 201)
            co_await loadTemplates();
    } catch (const std::exception &error) {
        logLine(u"Error adding template: "_s + describe(error));
    }
}

QCoro::Task<> TodoTemplateController::updateTemplate(qint64 id, TodoTemplate t)
{
    try {
        const QByteArray body = t.toJson();
        const QString path = u"/api/Template/"_s + QString::number(id);
        const auto response = co_await BackendClient::instance().send(Method::put, path, body);
        if (response.status == 204)
            co_await loadTemplates();
    } catch (const std::exception &error) {
        logLine(u"Error updating template: "_s + describe(error));
    }
}

QCoro::Task<> TodoTemplateController::deleteTemplate(qint64 id)
{
    try {
        const QString path = u"/api/Template/"_s + QString::number(id);
        const auto response = co_await BackendClient::instance().send(Method::del, path);
        if (response.status == 204)
            co_await loadTemplates();
    } catch (const std::exception &error) {
        logLine(u"Error deleting template: "_s + describe(error));
    }
}

QCoro::Task<> TodoTemplateController::reorderTemplates(QList<qint64> ids)
{
    try {
        JsonWriter w;
        w.beginArray();
        for (qint64 id : std::as_const(ids))
            w.value(id);
        w.endArray();
        const QByteArray body = w.take();
        // The answer is not looked at: the list was already reordered locally.
        co_await BackendClient::instance().send(Method::put, u"/api/Template/reorder"_s, body);
    } catch (const std::exception &error) {
        logLine(u"Error reordering templates: "_s + describe(error));
    }
}

} // namespace quendra
