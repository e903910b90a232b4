#include "login_view_state.h"

#include "controllers/auth_controller.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"
#include "shell/navigator.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

LoginViewState::LoginViewState(QObject *parent)
    : QObject(parent)
{ }

void LoginViewState::setUserName(const QString &name)
{
    if (m_userName == name)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

void LoginViewState::setAuth(AuthController *auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT authChanged();
}

void LoginViewState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    Q_EMIT passwordChanged();
}

void LoginViewState::openRegistration()
{
    Navigator::instance().push(u"RegisterView"_s);
}

QCoro::Task<> LoginViewState::_handleLogin()
{
    // Blanks count as content: the inputs are sent as typed.
    if (m_userName.isEmpty() || m_password.isEmpty()) {
        showNeoSnack(u"提示"_s, u"请填写完整信息"_s, true);
        co_return;
    }
    QPointer<AuthController> auth = m_auth;
    if (!auth || m_busy)
        co_return;

    QPointer<LoginViewState> self = this;
    setBusy(true);
    const bool ok = co_await auth->login(m_userName, m_password);
    const bool network = !ok && auth && auth->lastErrorWasNetwork();
    if (self) {
        self->setBusy(false);
        self->setSucceeded(ok);
    }
    if (!ok) {
        // No answer at all is not a wrong password.
        if (network)
            showNeoSnack(u"提示"_s, u"网络连接失败"_s, true);
        else
            showNeoSnack(u"提示"_s, u"账号或密码错误"_s, true);
        co_return;
    }
    co_await Clock::instance().sleep(kSuccessPauseMs);
    // The root's own sign-in screen is gone by now (the gate switched to the home screen); one
    // that sign-out put on the stack opens the home screen itself.
    if (self)
        Navigator::instance().replaceAll(u"HomeView"_s, { { u"refreshOnOpen"_s, true } });
}

void LoginViewState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LoginViewState::setSucceeded(bool succeeded)
{
    if (m_succeeded == succeeded)
        return;
    m_succeeded = succeeded;
    Q_EMIT succeededChanged();
}

} // namespace quendra
