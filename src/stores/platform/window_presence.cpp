/*
 * Watches window events through a filter on the application object and folds the state of the
 * top-level windows into one shared flag. Each relevant event triggers a full recount, and
 * observers hear of it only when the flag flips. Until attachToApplication() succeeds, the flag
 * stays true.
 */
#include "window_presence.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QWindow>

namespace quendra {

WindowPresence &WindowPresence::instance()
{
    static WindowPresence *presence = new WindowPresence; // lives as long as the program
    return *presence;
}

WindowPresence *WindowPresence::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting the instance that C++ shares.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void WindowPresence::attachToApplication()
{
    // Without an application object it returns unattached, so a later call can still succeed.
    if (m_attached || !QGuiApplication::instance())
        return;
    m_attached = true;
    QGuiApplication::instance()->installEventFilter(this);
    reevaluate();
}

bool WindowPresence::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // The window has taken its new state by the time its event is delivered.
        if (watched->isWindowType())
            reevaluate();
        break;
    default:
        break;
    }
    // The event is never consumed, so it still reaches its receiver.
    return false;
}

void WindowPresence::reevaluate()
{
    bool shown = false;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isExposed() && window->visibility() != QWindow::Minimized)
            shown = true;
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace quendra
