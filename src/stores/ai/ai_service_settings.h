#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace quendra {

/// One AI service as the installation configures it: "<setting>_url" and "<setting>_key" under
/// [ai] in quendra.conf, each overridable by its environment variable.
struct AiService
{
    QString setting;
    QString title;
    QString urlVariable;
    QString keyVariable;
};

/// Where a service's key comes from.
enum class AiKeySource { none, environment, configFile, keyring };

struct AiServiceStatus
{
    QString url;
    bool urlFromEnvironment = false;
    AiKeySource keySource = AiKeySource::none;
};

/// The AI services' endpoints and keys, changeable from the settings screen and in force at once.
/// A key lives in the OS keyring where one is reachable, otherwise in quendra.conf, which is then
/// readable by its owner only. Environment variables win over both and are never written.
/// Which wins: environment, then the configuration file (a hand-edited key), then the keyring.
class AiServiceSettings : public QObject
{
    Q_OBJECT
public:
    /// A change of one service: nothing for a part that stays; an empty key removes the key.
    struct Change
    {
        QString setting;
        std::optional<QString> url;
        std::optional<QString> key;
    };

    AiServiceSettings(const QString &configPath, const QProcessEnvironment &env, QObject *parent = nullptr);
    /// The application's: quendra.conf at its usual place and the process environment.
    static AiServiceSettings &instance();

    /// MiniMax, Ark and DashScope, in the provider table's order.
    static const QList<AiService> &services();
    static const AiService *service(const QString &setting);

    /// Reads the keys kept in the keyring and puts every service's settings in force.
    QCoro::Task<> loadKeys();
    /// Finishes once a running loadKeys() has (at once when none runs).
    QCoro::Task<> ready();

    AiServiceStatus status(const QString &setting) const;
    /// The key in force for a service (never to be shown or logged).
    QString effectiveKey(const QString &setting) const;
    QString configPath() const { return m_configPath; }

    /// Writes the changes (parts set by the environment are left alone) and puts what is stored
    /// in force. False when the configuration file could not be written.
    QCoro::Task<bool> save(QList<Change> changes);

Q_SIGNALS:
    /// The settings in force changed.
    void changed();
    void keysLoaded();

private:
    QString fileValue(const QString &key) const;
    bool writeFile(const QList<QPair<QString, std::optional<QString>>> &values);
    QCoro::Task<bool> writeKeyring(QHash<QString, QString> keys);
    void apply();

    QString m_configPath;
    QProcessEnvironment m_env;
    QHash<QString, QString> m_keyringKeys;
    bool m_loading = false;
};

} // namespace quendra
