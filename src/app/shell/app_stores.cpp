#include "app_stores.h"

#include "ai/decomposition_runner.h"
#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/snapshot_sync.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "features/celebrations/celebration_director.h"
#include "features/sync/sync_notices.h"
#include "global_config.h"
#include "navigation/navigator.h"
#include "net/backend_client.h"
#include "platform/path_provider_service.h"
#include "platform/platform_registry.h"
#include "platform/window_presence.h"
#include "sync/change_feed.h"
#include "sync/change_journal.h"
#include "sync/change_outbox.h"
#include "sync/change_sender.h"

#include <QCoroSignal>
#include <QDir>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

ChangeJournal *openJournal(const QString &path, QObject *parent)
{
    auto *journal = new ChangeJournal(parent);
    journal->open(path.isEmpty() ? u":memory:"_s : path);
    return journal;
}

QCoro::Task<bool> catchUpWith(QPointer<SnapshotSync> sync)
{
    if (!sync)
        co_return false;
    auto fetching = sync->fetchChanges();
    co_return (co_await fetching) == SnapshotSync::ChangesOutcome::applied;
}

} // namespace

QString AppStores::defaultJournalPath()
{
    auto *paths = PlatformRegistry::instance().lookup<PathProviderService>(channel::pathProvider);
    return paths ? QDir(paths->applicationSupportDir()).filePath(u"journal.db"_s) : QString();
}

QString AppStores::accountKey(const QString &name)
{
    if (name.isEmpty())
        return {};
    // The embedded backend's address changes with every start; its data folder does not.
    const QString backend = GlobalConfig::instance().settings().backendUrl;
    return (backend.isEmpty() ? u"embedded"_s : backend) + u'|' + name;
}

AppStores::AppStores(QObject *parent, const QString &journalPath)
    : QObject(parent)
    , journal(openJournal(journalPath, this))
    , outbox(new ChangeOutbox(journal, this))
    , auth(new AuthController(this))
    , todos(new TodoController(this))
    , rewards(new RewardController(this))
    , templates(new TodoTemplateController(this))
    , sync(new SnapshotSync(auth, rewards, templates, outbox, this))
    , celebrations(new CelebrationDirector(this))
    , decompositions(new DecompositionRunner(todos, this))
    , feed(new ChangeFeed([sync = QPointer<SnapshotSync>(sync)] { return sync ? sync->serverSeq() : 0; },
          [sync = QPointer<SnapshotSync>(sync)] { return catchUpWith(sync); }, this))
{
    auto &client = BackendClient::instance();
    client.setTokenSource([auth = QPointer<AuthController>(auth)] { return auth ? auth->token() : QString(); });
    // The cached home shows while the keyring is asked: its requests wait for the token.
    client.setTokenGate([auth = QPointer<AuthController>(auth)]() -> QCoro::Task<> {
        if (auth && !auth->storedTokenRead())
            co_await qCoro(auth.data(), &AuthController::storedTokenReadChanged);
    });
    // Changes that wait out a backoff go as soon as the backend answers anything again.
    client.setAnswerListener([sender = QPointer<ChangeSender>(outbox->sender())] {
        if (sender)
            sender->backendAnswered();
    });
    // A token given up is the end of a session: answers meant for it are dropped. The token read
    // at start is the session those waiting requests were made in.
    connect(auth, &AuthController::tokenChanged, this, [this, store = auth, held = QString()]() mutable {
        if (!held.isEmpty()) {
            BackendClient::instance().endSession();
            decompositions->cancel(); // its answer belongs to the session that ends
        }
        held = store->token();
    });
    // Before the navigation's own reaction, so the sign-in screen never sees the old account.
    connect(auth, &AuthController::loggedOut, this, &AppStores::forgetAccount);
    connect(auth, &AuthController::accountNameChanged, this, &AppStores::followAccount);
    connect(auth, &AuthController::isLoggedInChanged, this, &AppStores::followAccount);
    // No confetti of the account that left falls on the sign-in screen.
    connect(auth, &AuthController::isLoggedInChanged, this, [this] {
        if (!auth->isLoggedIn())
            CelebrationDirector::endAll();
    });
    followAccount();

    // The feed follows the account whose token is in force, in the session it is in (the
    // connections above have moved both on by now).
    const auto followFeed = [this] { feed->setAccount(auth->isLoggedIn() ? outbox->account() : QString()); };
    connect(auth, &AuthController::tokenChanged, this, followFeed);
    connect(auth, &AuthController::isLoggedInChanged, this, followFeed);
    connect(auth, &AuthController::accountNameChanged, this, followFeed);
    connect(&WindowPresence::instance(), &WindowPresence::shownChanged, feed,
        [this] { feed->setShown(WindowPresence::instance().shown()); });
    feed->setShown(WindowPresence::instance().shown());
    followFeed();
    sync->setFeed(feed);

    noticeSnapshotFailures(*sync);
    leaveTasksDeletedElsewhere(*sync);
    auth->setOutbox(outbox);
    todos->setRewardStore(rewards);
    todos->setSnapshotSync(sync);
    todos->setOutbox(outbox);
    rewards->setOutbox(outbox, sync);
    rewards->setBalanceSource([todos = QPointer<TodoController>(todos)] { return todos ? todos->points() : 0; });
    templates->setOutbox(outbox, sync);
    connect(rewards, &RewardController::pointsDeducted, todos, &TodoController::setPoints);
    connect(todos, &TodoController::rewardPaid, celebrations, &CelebrationDirector::celebrate);
    connect(todos, &TodoController::taskCompleted, this, [] { Navigator::instance().goBackOneStep(); });
}

void AppStores::followAccount()
{
    // Changes are made and sent for the account whose name is known; only while its token is in
    // force do they go out (the sender waits for the token like every request).
    outbox->setAccount(accountKey(auth->accountName()));
}

void AppStores::hideAccount()
{
    todos->clearAccount();
    rewards->clearAccount();
    templates->templatesModel()->clear();
    GlobalConfig::instance().setCurrentUser(std::nullopt);
    sync->forgetState();
}

void AppStores::forgetAccount()
{
    hideAccount();
    sync->clearCache();
}

} // namespace quendra
