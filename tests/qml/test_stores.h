#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quendra::test {

struct StoreFixture;

/// The four stores on a scripted backend for QML tests. install() once per test file (the QML
/// engine keeps the stores it first saw); reset() between tests.
class TestStores : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestStores *create(QQmlEngine *, QJSEngine *);
    ~TestStores() override;

    Q_INVOKABLE void install();
    /// No tasks, no tips, normal mode on the first tab, banner tips, both dashboard displays on.
    Q_INVOKABLE void reset();
    /// Applies a snapshot with the given task and tip arrays (JSON text).
    Q_INVOKABLE void loadSnapshot(const QString &items, const QString &tips = QStringLiteral("[]"));

private:
    TestStores();
    std::unique_ptr<StoreFixture> m_fixture;
};

} // namespace quendra::test
