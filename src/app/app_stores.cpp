#include "app_stores.h"

#include "ai/decomposition_runner.h"
#include "controllers/auth_controller.h"
#include "controllers/reward_controller.h"
#include "controllers/snapshot_sync.h"
#include "controllers/todo_controller.h"
#include "controllers/todo_template_controller.h"
#include "global_config.h"
#include "navigation/navigator.h"
#include "net/backend_client.h"
#include "rewards/celebration_director.h"

#include <QCoroSignal>
#include <QPointer>

namespace quendra {

AppStores::AppStores(QObject *parent)
    : QObject(parent)
    , auth(new AuthController(this))
    , todos(new TodoController(this))
    , rewards(new RewardController(this))
    , templates(new TodoTemplateController(this))
    , sync(new SnapshotSync(auth, todos, rewards, templates, this))
    , celebrations(new CelebrationDirector(this))
    , decompositions(new DecompositionRunner(todos, this))
{
    auto &client = BackendClient::instance();
    client.setTokenSource([auth = QPointer<AuthController>(auth)] { return auth ? auth->token() : QString(); });
    // The cached home shows while the keyring is asked: its requests wait for the token.
    client.setTokenGate([auth = QPointer<AuthController>(auth)]() -> QCoro::Task<> {
        if (auth && !auth->storedTokenRead())
            co_await qCoro(auth.data(), &AuthController::storedTokenReadChanged);
    });
    // A token given up is the end of a session: answers meant for it are dropped. The token read
    // at start is the session those waiting requests were made in.
    connect(auth, &AuthController::tokenChanged, this, [store = auth, held = QString()]() mutable {
        if (!held.isEmpty())
            BackendClient::instance().endSession();
        held = store->token();
    });
    // Before the navigation's own reaction, so the sign-in screen never sees the old account.
    connect(auth, &AuthController::loggedOut, this, &AppStores::forgetAccount);

    todos->setRewardStore(rewards);
    todos->setSnapshotSync(sync);
    connect(rewards, &RewardController::pointsDeducted, todos, &TodoController::setPoints);
    connect(todos, &TodoController::rewardPaid, celebrations, &CelebrationDirector::celebrate);
    connect(todos, &TodoController::taskCompleted, this, [] { Navigator::instance().goBackOneStep(); });
}

void AppStores::forgetAccount()
{
    todos->clearAccount();
    rewards->clearAccount();
    templates->templatesModel()->clear();
    GlobalConfig::instance().setCurrentUser(std::nullopt);
    sync->clearCache();
}

} // namespace quendra
