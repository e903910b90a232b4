#pragma once

#include "fake_tts_service.h"
#include "store_fixture.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quendra::test {

/// The four stores on a scripted backend for QML tests, with a recording speech service and the
/// fixture's test clock. Install once per test file: QML keeps the first store it sees.
class TestStores : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestStores *create(QQmlEngine *, QJSEngine *) { return new TestStores; }
    ~TestStores() override
    {
        if (m_random)
            Random::setInstance(nullptr);
    }

    Q_INVOKABLE void install();
    /// No tasks, no tips, normal mode on the first tab, banner tips, both dashboard displays on.
    Q_INVOKABLE void reset();
    /// Start-up and resume tips as a full-screen overlay instead of the banner.
    Q_INVOKABLE void useFullscreenTips();
    /// Applies a snapshot with the given task, tip and template arrays (JSON text).
    Q_INVOKABLE void loadSnapshot(const QString &items, const QString &tips = QStringLiteral("[]"),
        const QString &templates = QStringLiteral("[]"));
    /// Replaces the task list with the tasks of a JSON array.
    Q_INVOKABLE void setTodos(const QString &json);
    /// The reward store's pool (texts with repetitions) and inventory (a JSON array of items).
    Q_INVOKABLE void setRewards(const QStringList &pool, const QString &items = QStringLiteral("[]"));
    Q_INVOKABLE void setPoints(qint64 points);
    /// Moves the clock on a millisecond at a time, letting resumed timelines run as they fall due.
    Q_INVOKABLE void advance(int ms);
    /// Scripts the backend's answer to method and path.
    Q_INVOKABLE void respond(const QString &method, const QString &path, int status, const QString &body = {});
    /// Requests the backend got for method and path.
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    /// The body of the last such request, "" when none arrived.
    Q_INVOKABLE QString lastBody(const QString &method, const QString &path) const;
    /// Forgets what was sent, and the changes still waiting to be sent.
    Q_INVOKABLE void clearRequests();
    /// A row handle for the task with that id (undefined when none).
    Q_INVOKABLE QVariant handle(qint64 id) const;
    /// Texts handed to the speech service's speak.
    Q_INVOKABLE QStringList spoken() const;
    /// Draws and other random picks take the first choice from now on.
    Q_INVOKABLE void useFirstChoices();

private:
    void forgetChanges();
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<FakeTtsService> m_tts;
    std::unique_ptr<FakeRandom> m_random;
};

} // namespace quendra::test
