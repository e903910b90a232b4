#pragma once

#include "fake_ai_server.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quendra::test {

/// A fake AI server on 127.0.0.1 that every provider points at, for QML tests.
class TestAi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestAi *create(QQmlEngine *, QJSEngine *) { return new TestAi; }

    /// Starts the server and points the providers at it.
    Q_INVOKABLE void install();
    /// Scripts the next answer: a stream of these content fragments, delayMs apart.
    Q_INVOKABLE void enqueueStream(const QStringList &fragments, int delayMs);
    /// Requests the server got.
    Q_INVOKABLE int requestCount() const;

private:
    std::unique_ptr<FakeAiServer> m_server;
};

} // namespace quendra::test
