/*
 * Sets up the application's single view and fills the platform registry. The constructor only
 * gives the window its look and frame; awake() then creates the services and registers each under
 * its channel. awake() has to run before application code looks a service up. bringToFront() can
 * be called at any later time to put the window before the user.
 */
#include "main_window.h"

#include "platform/platform_registry.h"
#include "services/keychain_credential_store.h"
#include "services/qt_audio_service.h"
#include "services/qt_platform_info.h"
#include "services/qt_tts_service.h"
#include "services/qt_window_manager.h"
#include "services/sqlite_preferences.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quendra {

MainWindow::MainWindow(const QRect &frame)
{
    setTitle(u"Quendra"_s);
    // The view clears to this colour, so it is what shows wherever the scene paints nothing,
    // including before any content is loaded.
    setColor(QColor(0xF9, 0xFB, 0xFE));
    setGeometry(frame);
    setMinimumSize(QSize(360, 560));
}

void MainWindow::awake()
{
    // The engine view is this window itself; setting its content must not move or resize it.
    const QRect frame = geometry();
    setResizeMode(QQuickView::SizeRootObjectToView);
    setGeometry(frame);

    auto &registry = PlatformRegistry::instance();
    // Created ahead of its own registration because the preferences database below needs the data
    // directory it reports.
    auto *paths = new QtPathProvider(this);
    const QString dataDir = paths->applicationSupportDir();

    registry.registerService(channel::audio, new QtAudioService(QtAudioService::defaultAssetsDir(), this));
    registry.registerService(channel::deviceInfo, new QtDeviceInfo(this));
    registry.registerService(channel::tts, new QtTtsService(this));
    registry.registerService(channel::packageInfo, new QtPackageInfo(this));
    registry.registerService(channel::pathProvider, paths);
    registry.registerService(channel::screen, new QtScreenService(this));
    // The database file sits directly in the application's data directory.
    registry.registerService(
        channel::preferences, new SqlitePreferences(QDir(dataDir).filePath(u"preferences.db"_s), this));
    registry.registerService(channel::urlLauncher, new QtUrlLauncher(this));
    registry.registerService(channel::windowManager, new QtWindowManager(this, this));
    registry.registerService(channel::credentials, new KeychainCredentialStore(u"quendra"_s, this));
}

void MainWindow::bringToFront()
{
    if (!isVisible())
        show();
    // Only the minimised flag goes: a maximised window comes back maximised.
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    // Both calls are needed: raise() changes the stacking order only, and requestActivate() asks
    // for the keyboard focus.
    raise();
    requestActivate();
}

} // namespace quendra
