#include "test_stores.h"

#include "store_fixture.h"
#include "views/todo_handle.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quendra::test {

TestStores::TestStores() = default;
TestStores::~TestStores() = default;

void TestStores::install()
{
    if (!m_fixture)
        m_fixture = std::make_unique<StoreFixture>();
}

void TestStores::setTodos(const QString &jsonArray)
{
    if (!m_fixture)
        return;
    TodoList todos;
    const QJsonArray items = QJsonDocument::fromJson(jsonArray.toUtf8()).array();
    for (const QJsonValue &item : items)
        todos.append(Todo::fromJson(item.toObject()));
    m_fixture->todos->todosModel()->replaceAll(todos);
}

void TestStores::respond(const QString &method, const QString &path, int status, const QString &body)
{
    if (m_fixture)
        m_fixture->backend.respond(method, path, status, body.toUtf8());
}

int TestStores::requestCount(const QString &method, const QString &path) const
{
    int n = 0;
    if (m_fixture) {
        for (const auto &r : m_fixture->backend.requests())
            n += r.method == method && r.path == path;
    }
    return n;
}

QString TestStores::lastBody(const QString &method, const QString &path) const
{
    QString body;
    if (m_fixture) {
        for (const auto &r : m_fixture->backend.requests()) {
            if (r.method == method && r.path == path)
                body = QString::fromUtf8(r.body);
        }
    }
    return body;
}

void TestStores::clearRequests()
{
    if (m_fixture)
        m_fixture->backend.clearRequests();
}

QVariant TestStores::handle(qint64 id) const
{
    return m_fixture ? todoHandle(m_fixture->todos->findById(id)) : QVariant();
}

} // namespace quendra::test
