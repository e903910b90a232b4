#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The application's lifecycle states, fed from the window system's application state.
class AppLifecycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State { detached, resumed, inactive, hidden, paused };
    Q_ENUM(State)

    static AppLifecycle &instance();
    static AppLifecycle *create(QQmlEngine *, QJSEngine *);

    State state() const { return m_state; }
    /// Follows QGuiApplication::applicationStateChanged from now on.
    void attachToApplication();
    /// Reports a lifecycle change to every observer (also used by tests).
    void report(State state);

Q_SIGNALS:
    void stateChanged(quendra::AppLifecycle::State state);

private:
    AppLifecycle() = default;
    State m_state = State::resumed;
};

} // namespace quendra
