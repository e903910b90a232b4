/*
 * Carries the main window's frame and maximised flag from one run to the next in an INI file. The
 * restored...() methods read that file at start; after watch(), follow() keeps the latest normal
 * frame in memory and save() writes it when the application is about to quit. The window needs its
 * normal frame before watch() is called, because that is the first frame recorded.
 */
#include "app_delegate.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace quendra {

AppDelegate::AppDelegate(QGuiApplication *app, const QString &stateFile)
    : QObject(app)
    , m_stateFile(stateFile)
{
    app->setQuitOnLastWindowClosed(true);
}

QRect AppDelegate::restoredFrame() const
{
    const QSettings state(m_stateFile, QSettings::IniFormat);
    // With no file or no entry this is a default QRect, which is invalid, so a first run gets the
    // empty result.
    const QRect frame = state.value(u"window/geometry"_s).toRect();
    if (!frame.isValid())
        return {};
    // A frame from a screen that is gone would open the window out of sight.
    const auto screens = QGuiApplication::screens();
    // Any overlap is enough. On a single screen 1920 wide, a frame starting at x = 1900 is kept
    // for its 20 visible columns; one starting at x = 2000 is dropped.
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return frame;
    }
    return {};
}

bool AppDelegate::restoredMaximized() const
{
    const QSettings state(m_stateFile, QSettings::IniFormat);
    return state.value(u"window/maximized"_s, false).toBool();
}

void AppDelegate::watch(QWindow *window)
{
    m_window = window;
    m_normalFrame = window->geometry();
    for (auto signal : { &QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged })
        connect(window, signal, this, &AppDelegate::follow);
    // Coming back to the normal state refreshes the frame even if the geometry signals arrived
    // while the old state still stood.
    connect(window, &QWindow::windowStateChanged, this, &AppDelegate::follow);
    connect(qApp, &QGuiApplication::aboutToQuit, this, &AppDelegate::save);
}

void AppDelegate::follow()
{
    // A maximised window's frame is the screen's: the next run opens at the frame it had before.
    if (m_window
        && (m_window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) == 0)
        m_normalFrame = m_window->geometry();
}

void AppDelegate::save() const
{
    // The QPointer is null once the window is destroyed; the file then keeps its earlier values.
    if (!m_window)
        return;
    QSettings state(m_stateFile, QSettings::IniFormat);
    state.setValue(u"window/geometry"_s, m_normalFrame);
    state.setValue(u"window/maximized"_s, bool(m_window->windowStates() & Qt::WindowMaximized));
}

} // namespace quendra
