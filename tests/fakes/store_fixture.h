#pragma once

#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "fake_backend.h"
#include "fake_clock.h"
#include "fake_services.h"
#include "global_config.h"
#include "platform/platform_registry.h"
#include "settings/app_settings.h"
#include "shell/app_stores.h"
#include "sync/change_outbox.h"
#include "sync/change_sender.h"

#include <QCoroTask>
#include <QPointer>
#include <QTest>
#include <memory>

namespace quendra::test {

/// Four fresh stores, wired as the application wires them, talking to a scripted backend, with
/// in-memory preferences, credentials and change journal and the clock at 2024-05-01 09:00
/// local time.
struct StoreFixture
{
    FakeBackend backend;
    FakePreferences prefs;
    FakeCredentialStore credentials;
    ScopedFakeClock clock { *DateTime::parse(QStringLiteral("2024-05-01T09:00:00")) };
    std::unique_ptr<AppStores> app;
    QPointer<AuthController> auth;
    QPointer<TodoController> todos;
    QPointer<RewardController> rewards;
    QPointer<TodoTemplateController> templates;

    StoreFixture()
    {
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::preferences, &prefs);
        PlatformRegistry::instance().registerService(channel::credentials, &credentials);
        QCoro::waitFor(AppSettings::instance().init());
        GlobalConfig::instance().setBackendUrl(backend.url());
        GlobalConfig::instance().setCurrentUser(std::nullopt);
        auto &stores = StoreRegistry::instance();
        stores.clear();
        app = std::make_unique<AppStores>();
        auth = stores.put(app->auth);
        todos = stores.put(app->todos);
        rewards = stores.put(app->rewards);
        templates = stores.put(app->templates);
        // Changes are made for amy's account, as after a start on her cached account; a test that
        // signs in as someone else, or out, moves them on.
        app->outbox->setAccount(AppStores::accountKey(QStringLiteral("amy")));
    }
    ~StoreFixture()
    {
        StoreRegistry::instance().clear();
        app.reset();
        PlatformRegistry::instance().clear();
    }

    /// Lets the change journal send: waits (in real time, bounded) until every change has reached
    /// the backend, or the rest waits out a backoff. False when it timed out.
    bool sendChanges(int timeoutMs = 5000)
    {
        ChangeOutbox *outbox = app->outbox;
        QCoreApplication::processEvents();
        return QTest::qWaitFor(
            [outbox] {
                return !outbox->sender()->isSending()
                    && (outbox->pending().isEmpty() || outbox->sender()->isBackingOff());
            },
            timeoutMs);
    }

    /// Signs in through the backend with the token "tok".
    void signIn()
    {
        backend.respond(QStringLiteral("POST"), QStringLiteral("/login"), 200, R"({"token":"tok"})");
        QCoro::waitFor(auth->login(QStringLiteral("amy"), QStringLiteral("pw")));
    }
};

/// A snapshot document with one user (id 7) and the given parts (JSON arrays as text).
inline QByteArray snapshotJson(const QByteArray &items = "[]", qint64 focusItemId = 0, const QByteArray &tips = "[]",
    const QByteArray &pools = "[]", const QByteArray &templates = "[]", const QByteArray &rewardItems = "[]")
{
    return R"({"user":{"id":7,"name":"amy","password":"pw-hash","userDescription":"d","createTime":"2024-05-01T01:00:00",)"
           R"("focusItemId":)"
        + QByteArray::number(focusItemId) + R"(,"lastFocusTime":"2024-05-01T01:00:00","points":1250,"tips":)" + tips
        + R"(},"items":)" + items + R"(,"todoTemplates":)" + templates + R"(,"rewardItems":)" + rewardItems
        + R"(,"rewardPools":)" + pools + R"(,"time":"2024-05-01T01:00:00"})";
}

/// The change feed's answer with the whole account: the snapshot document with its number.
inline QByteArray fullChangesJson(qint64 seq, const QByteArray &items = "[]")
{
    const QByteArray snapshot = snapshotJson(items);
    return R"({"seq":)" + QByteArray::number(seq) + R"(,"full":true,)" + snapshot.mid(1, snapshot.size() - 2)
        + R"(,"deletedItemIds":[],"deletedRewardItemIds":[],"deletedTemplateIds":[]})";
}

} // namespace quendra::test
