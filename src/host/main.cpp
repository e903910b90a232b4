#include "shell/main.h"

#include "app_delegate.h"
#include "content_probe.h"
#include "dev_screenshot.h"
#include "main_window.h"
#include "platform/private_files.h"
#include "services/qt_audio_service.h"
#include "single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QRect initialFrame(const QRect &restored)
{
    // Developer aid for screenshots: QUENDRA_WINDOW_SIZE=WxH fixes the frame.
    const QStringList forced = qEnvironmentVariable("QUENDRA_WINDOW_SIZE").split(u'x');
    if (forced.size() == 2 && forced[0].toInt() > 0 && forced[1].toInt() > 0)
        return QRect(0, 0, forced[0].toInt(), forced[1].toInt());
    if (restored.isValid())
        return restored;
    const QSize size(420, 820);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
    QRect frame(QPoint(0, 0), size.boundedTo(available.size()));
    frame.moveCenter(available.center());
    return frame;
}

} // namespace

int main(int argc, char *argv[])
{
    // The FFmpeg media backend crashes on machines without an audio device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    quendra::QtAudioService::quietBackendNoise();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"quendra"_s);
    QGuiApplication::setApplicationDisplayName(u"Quendra"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    QGuiApplication::setDesktopFileName(u"app.quendra.Quendra"_s);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    quendra::makePrivateDir(dataDir);
    // Before anything opens the database: a second copy would run a second server on it, and the
    // two would undo each other's changes.
    quendra::SingleInstance instance(dataDir);
    switch (instance.acquire()) {
    case quendra::SingleInstance::Outcome::primary:
        break;
    case quendra::SingleInstance::Outcome::raisedRunning:
        std::fputs("Quendra is already running; raised its window.\n", stderr);
        return 0;
    case quendra::SingleInstance::Outcome::notAnswering:
        std::fprintf(stderr, "%s\n", qPrintable(instance.errorString()));
        return 1;
    case quendra::SingleInstance::Outcome::unguarded:
        qWarning("%s", qPrintable(instance.errorString()));
        break;
    }
    quendra::quitOnTerminationSignals();
    auto *delegate = new quendra::AppDelegate(&app, QDir(dataDir).filePath(u"window-state.ini"_s));

    quendra::MainWindow window(initialFrame(delegate->restoredFrame()));
    // Shown maximised once the window manager shows it, over the normal frame it restores to.
    if (delegate->restoredMaximized() && qEnvironmentVariableIsEmpty("QUENDRA_WINDOW_SIZE"))
        window.setWindowStates(Qt::WindowMaximized);
    delegate->watch(&window);
    QObject::connect(&instance, &quendra::SingleInstance::raiseRequested, &window, &quendra::MainWindow::bringToFront);
    window.awake();

    quendra::scheduleDevScreenshot(&window);
    quendra::scheduleDevCelebration(&window);
    quendra::watchForFirstContent(&window);
    quendra::main(); // continues on the event loop; the root is handed over once it has started
    return app.exec();
}
