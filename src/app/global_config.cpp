/*
 * Holds the process-wide user, settings and backend address. setBackendUrl strips all trailing
 * slashes, so "base//" becomes "base".
 */
#include "global_config.h"

namespace quendra {

GlobalConfig &GlobalConfig::instance()
{
    // Created on first use and never deleted, so it stays usable while other statics are destroyed
    // at exit.
    static GlobalConfig *config = new GlobalConfig;
    return *config;
}

void GlobalConfig::setCurrentUser(std::optional<User> user)
{
    m_currentUser = std::move(user);
    Q_EMIT currentUserChanged();
}

void GlobalConfig::setSettings(const InstallationSettings &settings)
{
    m_settings = settings;
    m_backendUrl = settings.backendUrl;
}

void GlobalConfig::setBackendUrl(const QString &url)
{
    m_backendUrl = url;
    while (m_backendUrl.endsWith(u'/'))
        m_backendUrl.chop(1);
}

} // namespace quendra
