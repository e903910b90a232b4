#include "global_config.h"

namespace quendra {

GlobalConfig &GlobalConfig::instance()
{
    static GlobalConfig *config = new GlobalConfig;
    return *config;
}

void GlobalConfig::setCurrentUser(std::optional<User> user)
{
    m_currentUser = std::move(user);
    Q_EMIT currentUserChanged();
}

} // namespace quendra
