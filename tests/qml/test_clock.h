#pragma once

#include "fake_clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quendra::test {

/// Lets a QML test run the application's clock by hand: install(), advance(ms), uninstall().
class TestClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TestClock *create(QQmlEngine *, QJSEngine *) { return new TestClock; }

    Q_INVOKABLE void install();
    Q_INVOKABLE void uninstall() { m_clock.reset(); }
    Q_INVOKABLE void advance(int ms);

private:
    std::unique_ptr<ScopedFakeClock> m_clock;
};

} // namespace quendra::test
