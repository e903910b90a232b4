/*
 * Translates the window system's application state into this class's own states and passes each on
 * through report(), which keeps the latest for later readers.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>
#include <QJSEngine>

namespace quendra {

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle *lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle *AppLifecycle::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppLifecycle::attachToApplication()
{
    // Without a GUI application object nothing is connected, so this must be called after that
    // object is created.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        switch (s) {
        case Qt::ApplicationActive:
            report(State::resumed);
            break;
        case Qt::ApplicationInactive:
            report(State::inactive);
            break;
        case Qt::ApplicationHidden:
            report(State::hidden);
            break;
        case Qt::ApplicationSuspended:
            report(State::paused);
            break;
        }
    });
}

void AppLifecycle::report(State state)
{
    // Stored before the signal, so observers that read state() see the new value. A repeated state
    // is signalled again.
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace quendra
