/*
 * Signs an account in, up and out against the backend and holds the bearer token in memory, with a
 * copy in the credential store. A start or a sign-in puts the token in place first and raises the
 * signed-in flag second. The token change is a signal AppStores listens to: replacing or dropping
 * a held token ends the backend session. Sign-out runs the other way, token first, then the stored
 * copy, the stores' data and the cache, and announces loggedOut last.
 */
#include "auth_controller.h"

#include "global_config.h"
#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "net/backend_client.h"
#include "platform/credential_store.h"
#include "platform/platform_registry.h"
#include "platform/preferences_service.h"
#include "reward_controller.h"
#include "store_registry.h"
#include "todo_controller.h"
#include "todo_template_controller.h"
#include "user.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The token's entry in the credential store; login writes it, checkLoginStatus reads it and logout
// removes it.
const auto kTokenKey = u"token"_s;
// Must stay equal to the key snapshot_sync.cpp saves under, or the removal in logout would miss
// the cached snapshot.
const auto kCacheKey = u"todo_data"_s;

// Looked up anew on each call; callers test for null and then go on without a stored token.
CredentialStore *credentials()
{
    return PlatformRegistry::instance().lookup<CredentialStore>(channel::credentials);
}

QByteArray credentialsBody(const QString &name, const QString &password)
{
    JsonWriter w;
    w.beginObject().field(u"Username", name).field(u"Password", password).endObject();
    return w.take();
}

} // namespace

AuthController::AuthController(QObject *parent)
    : QObject(parent)
{
}

AuthController *AuthController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<AuthController>();
}

void AuthController::onInit()
{
    // The task is not awaited, so the start goes on while the credential store is still answering.
    checkLoginStatus();
}

QCoro::Task<> AuthController::checkLoginStatus()
{
    CredentialStore *store = credentials();
    if (!store)
        co_return;
    // No stored token leaves the state signed out, with no signal sent.
    const std::optional<QString> stored = co_await store->read(kTokenKey);
    if (!stored)
        co_return;
    // Token before flag, so that whoever reacts to isLoggedInChanged already finds token() filled.
    setToken(*stored);
    setLoggedIn(true);
}

QCoro::Task<bool> AuthController::login(QString name, QString password)
{
    setLastErrorWasNetwork(false);
    QString token;
    try {
        const QByteArray body = credentialsBody(name, password);
        const auto response =
            co_await BackendClient::instance().send(BackendClient::Method::post, u"/login"_s, body, false);
        // A refusal leaves lastErrorWasNetwork false, which is how the caller tells wrong
        // credentials from a lost connection.
        if (response.status != 200)
            co_return false;
        token = json::reqString(json::asObject(response.json(), u"login response"), "token"_L1);
    } catch (const BackendError &error) {
        setLastErrorWasNetwork(error.isNetwork());
        co_return false;
    } catch (const JsonFormatError &) {
        co_return false;
    }
    setToken(token);
    setLoggedIn(true);
    // The sign-in already counts at this point; without a credential store it just lasts for this
    // run only.
    if (CredentialStore *store = credentials())
        co_await store->write(kTokenKey, token);
    co_return true;
}

QCoro::Task<bool> AuthController::registerUser(QString name, QString password)
{
    setLastErrorWasNetwork(false);
    try {
        const QByteArray body = credentialsBody(name, password);
        const auto response =
            co_await BackendClient::instance().send(BackendClient::Method::post, u"/Login/register"_s, body, false);
        co_return response.status == 200;
    } catch (const BackendError &error) {
        setLastErrorWasNetwork(error.isNetwork());
        co_return false;
    }
}

QCoro::Task<> AuthController::logout()
{
    // Emptying the token first ends the session through tokenChanged, so answers still on their
    // way are dropped before the stores are emptied below.
    setToken(QString());
    setLoggedIn(false);
    if (CredentialStore *store = credentials())
        co_await store->remove(kTokenKey);

    auto &stores = StoreRegistry::instance();
    if (auto *todos = stores.find<TodoController>()) {
        todos->todosModel()->clear();
        todos->assignFocusTodo(nullptr);
        // The next account on this machine must not see this one's data, not even from the cache.
        todos->setPoints(0);
        todos->setTips({});
    }
    if (auto *rewards = stores.find<RewardController>()) {
        rewards->rewardItemsModel()->clear();
        rewards->setRewardPool(std::nullopt);
    }
    if (auto *templates = stores.find<TodoTemplateController>())
        templates->templatesModel()->clear();
    GlobalConfig::instance().setCurrentUser(std::nullopt);
    if (auto *prefs = PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences))
        prefs->remove(kCacheKey);

    // Comes last because AppStores and the navigation act on it, and by then the token, the stored
    // copy and the cache have been dealt with.
    Q_EMIT loggedOut();
}

QCoro::Task<bool> AuthController::updateUserDescription(QString text)
{
    setLastErrorWasNetwork(false);
    try {
        JsonWriter w;
        // The body is a bare JSON string, not an object: the text hi is sent as "hi", quotes
        // included.
        w.value(text);
        const QByteArray body = w.take();
        const auto response = co_await BackendClient::instance().send(
            BackendClient::Method::post, u"/Login/updateuserdescription"_s, body);
        if (response.status != 200)
            co_return false;
        GlobalConfig::instance().setCurrentUser(User::fromJson(json::asObject(response.json(), u"user")));
        co_return true;
    } catch (const BackendError &error) {
        setLastErrorWasNetwork(error.isNetwork());
        co_return false;
    } catch (const JsonFormatError &) {
        co_return false;
    }
}

void AuthController::setToken(const QString &token)
{
    // An unchanged token must stay silent: tokenChanged while a token is held ends the session, so
    // signing in again and getting the same token back would otherwise drop running requests.
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

void AuthController::setLoggedIn(bool loggedIn)
{
    if (m_isLoggedIn == loggedIn)
        return;
    m_isLoggedIn = loggedIn;
    Q_EMIT isLoggedInChanged();
}

void AuthController::setLastErrorWasNetwork(bool network)
{
    if (m_lastErrorWasNetwork == network)
        return;
    m_lastErrorWasNetwork = network;
    Q_EMIT lastErrorWasNetworkChanged();
}

} // namespace quendra
