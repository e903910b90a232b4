#include "auth_controller.h"

#include "platform/credential_store.h"
#include "platform/platform_registry.h"
#include "store_registry.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
const auto kTokenKey = u"token"_s;
}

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
    checkLoginStatus();
}

QCoro::Task<> AuthController::checkLoginStatus()
{
    auto *credentials = PlatformRegistry::instance().lookup<CredentialStore>(channel::credentials);
    if (!credentials)
        co_return;
    const std::optional<QString> stored = co_await credentials->read(kTokenKey);
    if (!stored)
        co_return;
    setToken(*stored);
    setLoggedIn(true);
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
}

} // namespace quendra
