/*
 * Keeps a copy of the current user, taken at construction, and turns it into display texts with
 * placeholders for missing values. The copy does not follow later changes by itself: reload takes
 * the global user again and emits userChanged, which refreshes the three texts together.
 */
#include "user_info_view_state.h"

#include "controllers/auth_controller.h"
#include "global_config.h"
#include "record_caps.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

UserInfoViewState::UserInfoViewState(QObject *parent)
    : QObject(parent)
    , m_user(GlobalConfig::instance().currentUser())
{ }

QString UserInfoViewState::userName() const
{
    return userNameText(m_user);
}

void UserInfoViewState::setAuth(AuthController *auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT authChanged();
}

QString UserInfoViewState::registrationDate() const
{
    return registrationDateText(m_user);
}

QString UserInfoViewState::description() const
{
    return descriptionText(m_user);
}

QString UserInfoViewState::userNameText(const std::optional<User> &user)
{
    const QString name = user ? user->name.trimmed() : QString();
    return name.isEmpty() ? u"未设置"_s : name;
}

QString UserInfoViewState::registrationDateText(const std::optional<User> &user)
{
    if (!user || !user->createTime.isValid())
        return u"-"_s;
    // The offset is added before the date is cut out, so the day can change: 20:00 on 1 May plus 8
    // hours gives 2 May. The first ten characters of the ISO text are the date.
    return user->createTime.addSecs(kBackendClockOffsetSecs).toIso8601String().left(10);
}

QString UserInfoViewState::descriptionText(const std::optional<User> &user)
{
    const QString text = user && user->description ? user->description->trimmed() : QString();
    return text.isEmpty() ? u"暂无简介"_s : text;
}

void UserInfoViewState::signOut()
{
    if (m_auth)
        m_auth->logout();
}

void UserInfoViewState::reload()
{
    m_user = GlobalConfig::instance().currentUser();
    Q_EMIT userChanged();
}

QString UserInfoViewState::descriptionError(const QString &text)
{
    // QString counts UTF-16 units, so an emoji outside the basic plane uses up two of the limit.
    return limits::tooLongText(u"简介"_s, text.size(), limits::kLongText);
}

QCoro::Task<> UserInfoViewState::_saveDescription(QString text)
{
    QPointer<AuthController> auth = m_auth;
    // The length is checked here as well, so a text that is too long is not sent even if the
    // caller skipped descriptionError.
    if (!auth || !descriptionError(text).isEmpty())
        co_return;
    QPointer<UserInfoViewState> self = this;
    // A failed save shows nothing: the card keeps the description it had.
    co_await auth->updateUserDescription(text);
    if (self)
        self->reload();
}

} // namespace quendra
