/*
 * Forwards each query to a static Qt call and keeps no state, so every call reads the current
 * value. The names and the version are those set on the application object, and Qt also builds the
 * support folder's path from its names, so they have to be set before these methods are used.
 */
#include "qt_platform_info.h"

#include "platform/private_files.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

namespace quendra {

QString QtDeviceInfo::modelName() const
{
    return QSysInfo::machineHostName();
}

QString QtDeviceInfo::systemVersion() const
{
    return QSysInfo::prettyProductName();
}

QString QtPackageInfo::appName() const
{
    return QGuiApplication::applicationDisplayName();
}

QString QtPackageInfo::packageName() const
{
    return QGuiApplication::applicationName();
}

QString QtPackageInfo::version() const
{
    return QGuiApplication::applicationVersion();
}

QString QtPackageInfo::buildNumber() const
{
    // The text after the last dot: "1.4.2" gives "2", and a version without a dot comes back
    // whole.
    return QGuiApplication::applicationVersion().section(u'.', -1);
}

QString QtPathProvider::applicationSupportDir() const
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt only works out the path and does not create the folder.
    makePrivateDir(dir);
    return dir;
}

QString QtPathProvider::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString QtPathProvider::tempDir() const
{
    return QDir::tempPath();
}

QRect QtScreenService::primaryAvailableGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Qt returns null when no screen is connected.
    return screen ? screen->availableGeometry() : QRect();
}

qreal QtScreenService::devicePixelRatio() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QCoro::Task<bool> QtUrlLauncher::launch(const QUrl &url)
{
    co_return QDesktopServices::openUrl(url);
}

} // namespace quendra
