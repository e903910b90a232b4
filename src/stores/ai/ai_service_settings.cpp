/*
 * Finds the address and key of each AI service in the environment, the configuration file and the
 * keyring, and hands the result to the rest of the program. status() decides which source counts
 * and effectiveKey() follows that decision; apply() then pushes the values into GlobalConfig and
 * has AiHelper rebuild its provider table. Keyring keys are held in m_keyringKeys, filled by
 * loadKeys() and updated by save(), while ready() lets requests wait for a load in progress.
 * save() tries the keyring first and puts keys into the file when that does not work.
 */
#include "ai_service_settings.h"

#include "ai_helper.h"
#include "global_config.h"
#include "installation_settings.h"
#include "platform/credential_store.h"
#include "platform/platform_registry.h"
#include "platform/private_files.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// All keys in one keyring entry: one read at start, whatever the number of services.
const auto kKeyringEntry = u"ai_keys"_s;

// Callers must expect null when no store is registered.
CredentialStore *credentials()
{
    return PlatformRegistry::instance().lookup<CredentialStore>(channel::credentials);
}

QString urlKey(const QString &setting)
{
    return u"ai/"_s + setting + u"_url"_s;
}

QString keyKey(const QString &setting)
{
    return u"ai/"_s + setting + u"_key"_s;
}

} // namespace

AiServiceSettings::AiServiceSettings(const QString &configPath, const QProcessEnvironment &env, QObject *parent)
    : QObject(parent)
    , m_configPath(configPath)
    , m_env(env)
{ }

AiServiceSettings &AiServiceSettings::instance()
{
    // Created once and not deleted, so references stay valid until the process ends. The
    // environment is captured here; later changes to it are not seen.
    static auto *settings
        = new AiServiceSettings(InstallationSettings::defaultConfigPath(), QProcessEnvironment::systemEnvironment());
    return *settings;
}

// The first field is also the name in the file and in the keyring entry: ark is stored under
// ai/ark_url and ai/ark_key. Renaming one would cut it off from values already saved.
const QList<AiService> &AiServiceSettings::services()
{
    static const QList<AiService> list {
        { u"minimax"_s, u"MiniMax"_s, u"QUENDRA_AI_MINIMAX_URL"_s, u"QUENDRA_AI_MINIMAX_KEY"_s },
        { u"ark"_s, u"火山方舟 Ark"_s, u"QUENDRA_AI_ARK_URL"_s, u"QUENDRA_AI_ARK_KEY"_s },
        { u"dashscope"_s, u"阿里云 DashScope"_s, u"QUENDRA_AI_DASHSCOPE_URL"_s, u"QUENDRA_AI_DASHSCOPE_KEY"_s },
    };
    return list;
}

const AiService *AiServiceSettings::service(const QString &setting)
{
    for (const AiService &s : services()) {
        if (s.setting == setting)
            return &s;
    }
    return nullptr;
}

QString AiServiceSettings::fileValue(const QString &key) const
{
    const QSettings file(m_configPath, QSettings::IniFormat);
    return file.value(key).toString().trimmed();
}

AiServiceStatus AiServiceSettings::status(const QString &setting) const
{
    AiServiceStatus s;
    const AiService *service = AiServiceSettings::service(setting);
    if (!service)
        return s;
    s.urlFromEnvironment = m_env.contains(service->urlVariable);
    s.url = s.urlFromEnvironment ? m_env.value(service->urlVariable).trimmed() : fileValue(urlKey(setting));
    // Presence decides, not content: a variable set to nothing still wins over the file and the
    // keyring, and leaves the service without a key.
    if (m_env.contains(service->keyVariable))
        s.keySource = AiKeySource::environment;
    else if (!fileValue(keyKey(setting)).isEmpty())
        s.keySource = AiKeySource::configFile;
    else if (!m_keyringKeys.value(setting).isEmpty())
        s.keySource = AiKeySource::keyring;
    return s;
}

QString AiServiceSettings::effectiveKey(const QString &setting) const
{
    const AiService *service = AiServiceSettings::service(setting);
    if (!service)
        return {};
    // Going through status() keeps the source shown to the user and the key in use from
    // disagreeing.
    switch (status(setting).keySource) {
    case AiKeySource::environment:
        return m_env.value(service->keyVariable).trimmed();
    case AiKeySource::configFile:
        return fileValue(keyKey(setting));
    case AiKeySource::keyring:
        return m_keyringKeys.value(setting);
    case AiKeySource::none:
        break;
    }
    return {};
}

void AiServiceSettings::apply()
{
    for (const AiService &service : services())
        GlobalConfig::instance().setAiService(
            service.setting, status(service.setting).url, effectiveKey(service.setting));
    // Must follow the loop, since the table is built from GlobalConfig, and come before changed(),
    // so that listeners find the new table.
    AiHelper::reloadApiConfigs();
    Q_EMIT changed();
}

QCoro::Task<> AiServiceSettings::loadKeys()
{
    // Set before the first suspension, so a ready() called during the read waits.
    m_loading = true;
    // The object may be destroyed while the store is read; the guard is checked before any member
    // is touched again.
    QPointer<AiServiceSettings> self(this);
    QHash<QString, QString> keys;
    if (CredentialStore *store = credentials()) {
        auto reading = store->read(kKeyringEntry);
        const std::optional<QString> stored = co_await reading;
        // A missing entry and text that is not a JSON object both give an empty object, and so no
        // keys.
        const QJsonObject object = QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && !it.value().toString().isEmpty())
                keys.insert(it.key(), it.value().toString());
        }
    }
    if (!self)
        co_return;
    m_keyringKeys = keys;
    // The flag is cleared and the values applied before keysLoaded(), because the requests it
    // wakes choose their provider from the new table.
    m_loading = false;
    apply();
    Q_EMIT keysLoaded();
}

QCoro::Task<> AiServiceSettings::ready()
{
    // Returns at once when no load is running, as the signal might not come again.
    if (m_loading)
        co_await qCoro(this, &AiServiceSettings::keysLoaded);
}

// Takes the keys of all services, since they share one entry and a write replaces it whole. An
// empty set removes the entry.
QCoro::Task<bool> AiServiceSettings::writeKeyring(QHash<QString, QString> keys)
{
    CredentialStore *store = credentials();
    // A store that fell back to memory would lose the key at the next start: the file keeps it.
    if (!store || store->isMemoryOnly())
        co_return false;
    QJsonObject object;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        object.insert(it.key(), it.value());
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    auto writing = keys.isEmpty() ? store->remove(kKeyringEntry) : store->write(kKeyringEntry, text);
    const bool written = co_await writing;
    // Asked again after the write, because the store may have fallen back to memory while writing.
    co_return written && !store->isMemoryOnly();
}

bool AiServiceSettings::writeFile(const QList<QPair<QString, std::optional<QString>>> &values)
{
    if (values.isEmpty())
        return true;
    // Made private before anything is written into it: a key may follow.
    if (!makePrivateDir(QFileInfo(m_configPath).absolutePath()) || !makePrivateFile(m_configPath))
        return false;
    {
        QSettings file(m_configPath, QSettings::IniFormat);
        for (const auto &[key, value] : values) {
            // No value and an empty value both delete the setting, so a cleared field leaves no
            // blank entry behind.
            if (value && !value->isEmpty())
                file.setValue(key, *value);
            else
                file.remove(key);
        }
        // Forces the write now, so that status() tells whether it worked.
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    // QSettings may save by putting a new file in place of the old one, which would not keep the
    // permissions set above.
    return makePrivateFile(m_configPath);
}

QCoro::Task<bool> AiServiceSettings::save(QList<Change> changes)
{
    QPointer<AiServiceSettings> self(this);
    QList<QPair<QString, std::optional<QString>>> fileValues;
    // Starts from the current keys, so services that are not in changes keep theirs when the
    // shared entry is written.
    QHash<QString, QString> keyring = m_keyringKeys;
    QStringList keysForFile;
    bool keyringChanged = false;
    for (const Change &change : std::as_const(changes)) {
        const AiService *service = AiServiceSettings::service(change.setting);
        if (!service)
            continue;
        // A value fixed by the environment is skipped, as a saved one would have no effect. An
        // unset optional means unchanged; an empty text means cleared.
        if (change.url && !m_env.contains(service->urlVariable))
            fileValues.append({ urlKey(change.setting), change.url->trimmed() });
        if (change.key && !m_env.contains(service->keyVariable)) {
            const QString key = change.key->trimmed();
            if (key.isEmpty())
                keyring.remove(change.setting);
            else
                keyring.insert(change.setting, key);
            keyringChanged = true;
            keysForFile.append(change.setting);
        }
    }

    bool inKeyring = false;
    if (keyringChanged) {
        auto writing = writeKeyring(keyring);
        inKeyring = co_await writing;
        if (!self)
            co_return false;
        // Taken over only after the keyring accepted the keys, so the copy in memory does not run
        // ahead of the store.
        if (inKeyring)
            m_keyringKeys = keyring;
    }
    for (const QString &setting : std::as_const(keysForFile)) {
        // In the keyring, the file keeps no copy (it would win); without one, the file holds it.
        const QString key = keyring.value(setting);
        // Say ark gets the key k1. If the keyring took it, ai/ark_key is removed from the file;
        // otherwise k1 is written there and status() reports the file as its source.
        fileValues.append({ keyKey(setting), inKeyring ? std::nullopt : std::optional<QString>(key) });
        // Without this, a key just cleared would still be found in memory by the apply() below.
        if (!inKeyring)
            m_keyringKeys.remove(setting);
    }
    const bool written = writeFile(fileValues);
    // Runs even when the file could not be written, because the keyring part may already have
    // changed.
    apply();
    // Speaks for the file alone; a keyring that refused is no failure, since the file took over
    // its keys.
    co_return written;
}

} // namespace quendra
