/*
 * Runs the registration form: checks the inputs, pauses, sends the request and reports the outcome
 * in a notice. The coroutine can outlive the screen, so after a wait it goes through guarded
 * pointers before touching the form. The busy flag is set before the first wait, which makes a
 * second tap during the pause or the request return early.
 */
#include "register_view_state.h"

#include "controllers/auth_controller.h"
#include "navigation/navigator.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"

#include <QPointer>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quendra {

RegisterViewState::RegisterViewState(QObject *parent)
    : CredentialsFormState(parent)
{ }

void RegisterViewState::setConfirmation(const QString &confirmation)
{
    if (m_confirmation == confirmation)
        return;
    m_confirmation = confirmation;
    setMismatchError({});
    Q_EMIT confirmationChanged();
}

void RegisterViewState::close()
{
    // Only this screen, and only while it is the one on top.
    auto *page = qobject_cast<QQuickItem *>(parent());
    auto &navigator = Navigator::instance();
    if (page && navigator.currentPage() == page)
        navigator.closeTopLayer();
}

QCoro::Task<> RegisterViewState::_handleRegister()
{
    // Compared before the check for empty inputs: a filled password with an empty confirmation
    // gets the inline error, while two empty ones count as equal and reach the notice below.
    if (password() != m_confirmation) {
        setMismatchError(u"两次输入的密码不一致"_s);
        co_return;
    }
    if (userName().isEmpty() || password().isEmpty()) {
        showNeoSnack(u"提示"_s, u"请填写完整信息"_s, true);
        co_return;
    }
    if (busy())
        co_return;

    QPointer<RegisterViewState> self = this;
    // Copied before the pause, so what is sent is what was checked above, even if the inputs are
    // edited meanwhile.
    const QString name = userName();
    const QString password = this->password();
    setBusy(true);
    co_await Clock::instance().sleep(kPauseMs);
    // Someone who left during the pause did not mean to create the account.
    QPointer<AuthController> auth = this->auth();
    if (!self || !auth) {
        if (self)
            self->setBusy(false);
        co_return;
    }
    const bool ok = co_await auth->registerUser(name, password);
    const bool network = !ok && auth && auth->lastErrorWasNetwork();
    if (self) {
        self->setBusy(false);
        self->setSucceeded(ok);
    }
    if (ok) {
        if (self)
            self->close();
        // Needs no form: the success notice appears even when the user left the screen during the
        // request.
        co_await Clock::instance().sleep(kNoticeDelayMs);
        showNeoSnack(u"注册成功"_s, u"欢迎加入 Quendra，请使用账号密码登录"_s, false, true);
    } else if (network) {
        // "The name may be taken" would be wrong when the backend was never reached.
        showNeoSnack(u"提示"_s, u"网络连接失败"_s, true);
    } else {
        showNeoSnack(u"注册失败"_s, u"请稍后重试，可能用户名已存在"_s, true);
    }
}

void RegisterViewState::setMismatchError(const QString &error)
{
    if (m_mismatchError == error)
        return;
    m_mismatchError = error;
    Q_EMIT mismatchErrorChanged();
}

} // namespace quendra
