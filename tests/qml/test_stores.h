#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quendra::test {

struct StoreFixture;

/// The four stores on a scripted backend for QML tests: install() once before the stores are
/// first used, then fill the task list and script the answers.
class TestStores : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestStores *create(QQmlEngine *, QJSEngine *) { return new TestStores; }
    TestStores();
    ~TestStores() override;

    Q_INVOKABLE void install();
    /// Replaces the task list with the tasks of a JSON array.
    Q_INVOKABLE void setTodos(const QString &jsonArray);
    Q_INVOKABLE void respond(const QString &method, const QString &path, int status, const QString &body = {});
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    /// The body of the last such request, "" when none arrived.
    Q_INVOKABLE QString lastBody(const QString &method, const QString &path) const;
    Q_INVOKABLE void clearRequests();
    /// A row handle for the task with that id (undefined when none).
    Q_INVOKABLE QVariant handle(qint64 id) const;

private:
    std::unique_ptr<StoreFixture> m_fixture;
};

} // namespace quendra::test
