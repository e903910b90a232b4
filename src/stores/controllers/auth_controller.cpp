#include "auth_controller.h"

#include "global_config.h"
#include "json_writer.h"
#include "net/backend_api.h"
#include "platform/credential_store.h"
#include "platform/platform_registry.h"
#include "platform/preferences_service.h"
#include "store_registry.h"
#include "sync/change_outbox.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const auto kTokenKey = u"token"_s;
// Who the stored token belongs to: the cache and the journal are shown only for that account.
const auto kAccountKey = u"account_name"_s;

PreferencesService *preferences()
{
    return PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences);
}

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
{ }

AuthController *AuthController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<AuthController>();
}

void AuthController::onInit()
{
    // The account whose cache shows while the keyring is asked: changes made meanwhile are kept
    // for it.
    if (PreferencesService *prefs = preferences())
        setAccountName(prefs->getString(kAccountKey).value_or(QString()));
    checkLoginStatus();
}

QCoro::Task<> AuthController::checkLoginStatus()
{
    CredentialStore *store = credentials();
    if (!store) {
        setStoredTokenRead();
        co_return;
    }
    QPointer<AuthController> self(this);
    const std::optional<QString> stored = co_await store->read(kTokenKey);
    if (!self)
        co_return;
    // A sign-in that finished while the keyring was slow is the newer one.
    if (stored && !m_isLoggedIn) {
        setToken(*stored);
        setLoggedIn(true);
    } else if (!m_isLoggedIn) {
        setAccountName(QString());
    }
    setStoredTokenRead();
}

void AuthController::setStoredTokenRead()
{
    if (m_storedTokenRead)
        return;
    m_storedTokenRead = true;
    Q_EMIT storedTokenReadChanged();
}

QCoro::Task<bool> AuthController::login(QString name, QString password)
{
    setLastErrorWasNetwork(false);
    QPointer<AuthController> self(this);
    auto request = BackendClient::instance().call(api::login, { .body = credentialsBody(name, password) });
    const auto result = co_await request;
    if (!self)
        co_return false;
    if (!result) {
        setLastErrorWasNetwork(result.isNetworkFailure());
        co_return false;
    }
    // Known before the gate opens, so the cache of another account is never shown.
    setAccountName(name);
    if (PreferencesService *prefs = preferences())
        prefs->setValue(kAccountKey, name);
    setToken(*result);
    setLoggedIn(true);
    if (CredentialStore *store = credentials())
        co_await store->write(kTokenKey, *result);
    co_return true;
}

QCoro::Task<bool> AuthController::registerUser(QString name, QString password)
{
    setLastErrorWasNetwork(false);
    QPointer<AuthController> self(this);
    auto request = BackendClient::instance().call(api::registerUser, { .body = credentialsBody(name, password) });
    const auto result = co_await request;
    if (self)
        setLastErrorWasNetwork(result.isNetworkFailure());
    co_return bool(result);
}

QCoro::Task<> AuthController::logout()
{
    QPointer<AuthController> self(this);
    // Sent with the token before it is forgotten; a backend out of reach does not keep anyone
    // signed in here, and the token no longer opens the account anywhere else either.
    if (!m_token.isEmpty())
        BackendClient::instance().call(api::logout);
    setAccountName(QString());
    if (PreferencesService *prefs = preferences())
        prefs->remove(kAccountKey);
    setToken(QString());
    setLoggedIn(false);
    if (CredentialStore *store = credentials())
        co_await store->remove(kTokenKey);
    if (self)
        Q_EMIT loggedOut();
}

QCoro::Task<bool> AuthController::updateUserDescription(QString text)
{
    setLastErrorWasNetwork(false);
    JsonWriter w;
    w.value(text);
    JournalEntry entry;
    entry.op = JournalOp::updateUserDescription;
    entry.body = w.take();
    if (!m_outbox || !m_outbox->recordUpdate(entry))
        co_return false;
    std::optional<User> user = GlobalConfig::instance().currentUser();
    if (user) {
        user->description = text;
        GlobalConfig::instance().setCurrentUser(user);
    }
    co_return true;
}

void AuthController::adoptAccountName(const QString &name)
{
    if (m_accountName.isEmpty() && m_isLoggedIn && !name.isEmpty()) {
        setAccountName(name);
        if (PreferencesService *prefs = preferences())
            prefs->setValue(kAccountKey, name);
    }
}

void AuthController::setAccountName(const QString &name)
{
    if (m_accountName == name)
        return;
    m_accountName = name;
    Q_EMIT accountNameChanged();
}

void AuthController::setToken(const QString &token)
{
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
    // A sign-in makes the start's question to the keyring moot: nothing waits for it any more.
    if (loggedIn)
        setStoredTokenRead();
}

void AuthController::setLastErrorWasNetwork(bool network)
{
    if (m_lastErrorWasNetwork == network)
        return;
    m_lastErrorWasNetwork = network;
    Q_EMIT lastErrorWasNetworkChanged();
}

} // namespace quendra
