#include "main.h"

#include "ai/ai_service_settings.h"
#include "features/sync/sync_notices.h"
#include "global_config.h"
#include "hardware/sound_service.h"
#include "log.h"
#include "my_app.h"
#include "net/embedded_backend.h"
#include "platform/app_lifecycle.h"
#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"
#include "platform/window_presence.h"
#include "settings/app_settings.h"
#include "windowsetting.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

void bindToolkit()
{
    QQuickStyle::setStyle(u"Basic"_s);
    QFont font(u"Noto Sans CJK SC"_s);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    GlobalConfig::instance().setSettings(InstallationSettings::load(InstallationSettings::defaultConfigPath()));
    AppLifecycle::instance().attachToApplication();
    WindowPresence::instance().attachToApplication();
    // Started now so it is up by the time the stores exist; awaited just before they do.
    noticeServerFailures(EmbeddedBackend::instance());
    EmbeddedBackend::instance().startIfNeeded();
}

void loadRoot(QQuickView *view, const QString &file)
{
    view->engine()->addImportPath(u"qrc:/qt/qml"_s);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    QObject::connect(view, &QQuickView::statusChanged, view, [view](QQuickView::Status status) {
        if (status != QQuickView::Error)
            return;
        for (const QQmlError &error : view->errors())
            logLine(u"QML error: "_s + error.toString());
        // A window without its screens is of no use to anyone: say so and stop.
        logLine(u"The user interface could not be loaded; Quendra cannot start."_s);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    });
    view->setSource(QUrl(u"qrc:/qt/qml/Quendra/shell/"_s + file));
}

} // namespace

QCoro::Task<> main()
{
    bindToolkit();
    // Not waited for: AI requests wait for the keys instead, so a slow keyring never holds the window.
    AiServiceSettings::instance().loadKeys();
    co_await setWindow();
    auto *wm = PlatformRegistry::instance().lookup<WindowManagerService>(channel::windowManager);

    co_await AppSettings::instance().init();

    // The embedded server may still be starting: requests wait for it, the screens do not.
    auto *app = new MyApp(nullptr); // the root state lives as long as the program
    app->start();
    if (wm && wm->view())
        loadRoot(wm->view(), u"Main.qml"_s);
    // The media players take a third of a second to set up; nothing plays before a tap.
    if (wm)
        wm->afterNextFrame(app, [] { SoundService::init(); });
    else
        SoundService::init();
}

} // namespace quendra
