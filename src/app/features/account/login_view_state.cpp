#include "login_view_state.h"

#include "controllers/auth_controller.h"
#include "navigation/navigator.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

LoginViewState::LoginViewState(QObject *parent)
    : CredentialsFormState(parent)
{ }

void LoginViewState::openRegistration()
{
    Navigator::instance().push(u"RegisterView"_s);
}

QCoro::Task<> LoginViewState::_handleLogin()
{
    // Blanks count as content: the inputs are sent as typed.
    if (userName().isEmpty() || password().isEmpty()) {
        showNeoSnack(u"提示"_s, u"请填写完整信息"_s, true);
        co_return;
    }
    QPointer<AuthController> auth = this->auth();
    if (!auth || busy())
        co_return;

    QPointer<LoginViewState> self = this;
    setBusy(true);
    const bool ok = co_await auth->login(userName(), password());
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

} // namespace quendra
