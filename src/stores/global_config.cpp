/*
 * Holds the single, process-wide copy of the user, the installation settings and the backend URL;
 * of these, only setting the user sends a signal.
 */
#include "global_config.h"

namespace quendra {

GlobalConfig &GlobalConfig::instance()
{
    // Never deleted, so it stays usable while other static objects are torn down.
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

// A name that matches none of the three changes nothing.
void GlobalConfig::setAiService(const QString &setting, const QString &url, const QString &key)
{
    using namespace Qt::StringLiterals;
    if (setting == "minimax"_L1) {
        m_settings.minimaxUrl = url;
        m_settings.minimaxKey = key;
    } else if (setting == "ark"_L1) {
        m_settings.arkUrl = url;
        m_settings.arkKey = key;
    } else if (setting == "dashscope"_L1) {
        m_settings.dashscopeUrl = url;
        m_settings.dashscopeKey = key;
    }
}

void GlobalConfig::setBackendUrl(const QString &url)
{
    m_backendUrl = url;
    // A loop, because the URL may end in several slashes: two of them take two passes.
    while (m_backendUrl.endsWith(u'/'))
        m_backendUrl.chop(1);
}

} // namespace quendra
