/*
 * Times a signed-in start from local data only, through the real root state and QML scene. Fake
 * preferences hold the task snapshot and a fake credential store the token; both must be
 * registered before the settings are initialised and the app is created. A handler on each swapped
 * frame then notes the first frame and the first one in which the bubble field is visible.
 */
#include "big_snapshot.h"
#include "controllers/store_registry.h"
#include "fake_backend.h"
#include "fake_services.h"
#include "global_config.h"
#include "log_capture.h"
#include "navigation/navigator.h"
#include "notices/notice_queue.h"
#include "platform/platform_registry.h"
#include "settings/app_settings.h"
#include "shell/my_app.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// An item by name in the visual tree (pages of a swipe view are not QObject children).
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    // Returns a null item as it is, so callers may pass a root that has not loaded yet. The search
    // goes depth first and the first match wins.
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

/// The start page's bubble field, once the signed-in home screen shows.
QQuickItem *bubbleField(QQuickView &view)
{
    return findItem(view.rootObject(), u"taskBubbles"_s);
}

} // namespace

/// A signed-in start of a 10,000-task account: from the root state's creation to the first frame
/// of the home screen showing the cached tasks. The backend answers nothing in that time.
class BenchColdStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The controls style has to be chosen before any QML that uses Qt Quick Controls is loaded.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void homeFromTheCache()
    {
        FakeBackend backend;
        FakePreferences prefs;
        FakeCredentialStore keyring;
        prefs.values.insert(u"todo_data"_s, bigSnapshot());
        keyring.entries.insert(u"token"_s, u"tok"_s);
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::preferences, &prefs);
        PlatformRegistry::instance().registerService(channel::credentials, &keyring);
        QCoro::waitFor(AppSettings::instance().init());
        GlobalConfig::instance().setBackendUrl(backend.url());
        StoreRegistry::instance().clear();
        LogCapture quiet;

        QElapsedTimer clock;
        // Starts after the fakes and settings are ready, so their preparation is not counted, but
        // creating MyApp, the engine and the view is.
        clock.start();
        auto app = std::make_unique<MyApp>(nullptr);
        app->start();
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(420, 820);
        view.setSource(QUrl(u"qrc:/qt/qml/Quendra/shell/Main.qml"_s));
        // -1 means not seen yet; 0 would be a valid reading.
        qint64 firstFrameMs = -1;
        qint64 populatedFrameMs = -1;
        // Runs after each swapped frame. One frame can set both times if the field is already
        // visible in the first.
        connect(&view, &QQuickWindow::frameSwapped, this, [&] {
            if (firstFrameMs < 0)
                firstFrameMs = clock.elapsed();
            QQuickItem *field = bubbleField(view);
            if (populatedFrameMs < 0 && field && field->isVisible())
                populatedFrameMs = clock.elapsed();
        });
        view.show();
        // Keeps the event loop running while it waits, which the frames need, and gives up after
        // 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(populatedFrameMs >= 0, 30000);

        std::printf(
            "cold start, 10000 cached tasks (5000 open): first frame %lld ms, home with the cached tasks %lld ms\n",
            firstFrameMs, populatedFrameMs);
        // The platform registry was given the addresses of local fakes, so it is emptied before
        // they go out of scope.
        NoticeQueue::instance().clear();
        StoreRegistry::instance().clear();
        PlatformRegistry::instance().clear();
    }
};

QTEST_MAIN(BenchColdStart)
#include "bench_cold_start.moc"
