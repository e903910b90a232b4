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
    const QRect frame = state.value(u"window/geometry"_s).toRect();
    if (!frame.isValid())
        return {};
    // A frame from a screen that is gone would open the window out of sight.
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return frame;
    }
    return {};
}

void AppDelegate::watch(QWindow *window)
{
    connect(qApp, &QGuiApplication::aboutToQuit, this, [this, window] {
        QSettings state(m_stateFile, QSettings::IniFormat);
        state.setValue(u"window/geometry"_s, window->geometry());
    });
}

} // namespace quendra
