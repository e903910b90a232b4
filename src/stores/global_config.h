#pragma once

#include "installation_settings.h"
#include "user.h"

#include <QObject>
#include <optional>

namespace quendra {

/// Application-wide values: the current user (set from each applied snapshot and by the
/// description update) and the installation settings read once at start.
class GlobalConfig : public QObject
{
    Q_OBJECT
public:
    static GlobalConfig &instance();

    const std::optional<User> &currentUser() const { return m_currentUser; }
    void setCurrentUser(std::optional<User> user);

    const InstallationSettings &settings() const { return m_settings; }
    void setSettings(const InstallationSettings &settings);
    /// Changes one AI service's endpoint and key ("minimax", "ark" or "dashscope") and nothing else.
    void setAiService(const QString &setting, const QString &url, const QString &key);

    /// The backend every store talks to: the configured URL, or the embedded server's once it
    /// has announced itself. No trailing slash.
    QString backendUrl() const { return m_backendUrl; }
    void setBackendUrl(const QString &url);

Q_SIGNALS:
    void currentUserChanged();

private:
    GlobalConfig() = default;

    std::optional<User> m_currentUser;
    InstallationSettings m_settings;
    QString m_backendUrl;
};

} // namespace quendra
