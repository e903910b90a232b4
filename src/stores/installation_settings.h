#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace quendra {

/// Settings supplied outside the user interface: quendra.conf, each overridable by an environment
/// variable. The AI keys are secrets: nothing here ever logs or shows them.
struct InstallationSettings
{
    QString backendUrl;
    QString minimaxUrl;
    QString minimaxKey;
    QString arkUrl;
    QString arkKey;
    QString dashscopeUrl;
    QString dashscopeKey;
    QString versionUrl;
    QString downloadUrl;

    /// $XDG_CONFIG_HOME/quendra/quendra.conf (or ~/.config/…).
    static QString defaultConfigPath(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    static InstallationSettings load(
        const QString &configPath, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
};

} // namespace quendra
