/*
 * Reads the settings from an INI file, letting environment variables win key by key, and works out
 * the default path of that file.
 */
#include "installation_settings.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace quendra {

QString InstallationSettings::defaultConfigPath(const QProcessEnvironment &env)
{
    QString base = env.value(u"XDG_CONFIG_HOME"_s);
    // An unset variable also reads as an empty string, so unset and empty both fall back to the
    // home directory.
    if (base.isEmpty())
        base = QDir::homePath() + u"/.config"_s;
    return base + u"/quendra/quendra.conf"_s;
}

InstallationSettings InstallationSettings::load(const QString &configPath, const QProcessEnvironment &env)
{
    const QSettings file(configPath, QSettings::IniFormat);
    auto read = [&](const QString &iniKey, const QString &envName) {
        // Presence decides, not content: a variable set to nothing still overrides the file and
        // leaves the setting empty.
        if (env.contains(envName))
            return env.value(envName).trimmed();
        return file.value(iniKey).toString().trimmed();
    };
    InstallationSettings s;
    s.backendUrl = read(u"backend/url"_s, u"QUENDRA_BACKEND_URL"_s);
    // A loop, since the value may end in several slashes: "host//" becomes "host".
    while (s.backendUrl.endsWith(u'/'))
        s.backendUrl.chop(1);
    s.minimaxUrl = read(u"ai/minimax_url"_s, u"QUENDRA_AI_MINIMAX_URL"_s);
    s.minimaxKey = read(u"ai/minimax_key"_s, u"QUENDRA_AI_MINIMAX_KEY"_s);
    s.arkUrl = read(u"ai/ark_url"_s, u"QUENDRA_AI_ARK_URL"_s);
    s.arkKey = read(u"ai/ark_key"_s, u"QUENDRA_AI_ARK_KEY"_s);
    s.dashscopeUrl = read(u"ai/dashscope_url"_s, u"QUENDRA_AI_DASHSCOPE_URL"_s);
    s.dashscopeKey = read(u"ai/dashscope_key"_s, u"QUENDRA_AI_DASHSCOPE_KEY"_s);
    s.versionUrl = read(u"update/version_url"_s, u"QUENDRA_VERSION_URL"_s);
    s.downloadUrl = read(u"update/download_url"_s, u"QUENDRA_DOWNLOAD_URL"_s);
    return s;
}

} // namespace quendra
