/*
 * Holds one service's values in force next to an editable draft of its URL and key, plus a list of
 * test results. setStatus loads the values in force and resets the draft; the setters then change
 * the draft, refusing locked fields, and validate() checks it and publishes the errors. A typed
 * key and a pending removal exclude each other. startResults lays out the slots that setResult
 * later fills by index.
 */
#include "ai_service_row.h"

#include "ai/ai_connection_test.h"
#include "ai/ai_service_settings.h"
#include "ai/api_config.h"

#include <QRegularExpression>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quendra {

AiServiceRow::AiServiceRow(const AiService &service, const QString &urlExample, QObject *parent)
    : QObject(parent)
    , m_setting(service.setting)
    , m_title(service.title)
    , m_urlVariable(service.urlVariable)
    , m_keyVariable(service.keyVariable)
    , m_urlExample(urlExample)
{
    // keyStatus() depends on the key source as well as on the pending removal, so a change of
    // either has to announce it.
    connect(this, &AiServiceRow::statusChanged, this, &AiServiceRow::keyStatusChanged);
    connect(this, &AiServiceRow::draftChanged, this, &AiServiceRow::keyStatusChanged);
}

QString AiServiceRow::keyStatus() const
{
    // The order matters: an environment key hides everything else, and a pending removal hides
    // where the key is stored.
    if (m_keyLocked)
        return u"由环境变量 %1 提供"_s.arg(m_keyVariable);
    if (m_removeKey)
        return u"保存后将删除已存的密钥"_s;
    switch (AiKeySource(m_keySource)) {
    case AiKeySource::keyring:
        return u"已保存在系统钥匙串"_s;
    case AiKeySource::configFile:
        return u"已保存在配置文件"_s;
    // setStatus locks the key for this source, so the check at the top has already returned.
    case AiKeySource::environment:
    case AiKeySource::none:
        break;
    }
    return u"未设置"_s;
}

QString AiServiceRow::urlNote() const
{
    return m_urlLocked ? u"由环境变量 %1 提供"_s.arg(m_urlVariable) : QString();
}

void AiServiceRow::setStatus(const AiServiceStatus &status)
{
    // Status and draft fields are all replaced before the first signal, so a listener never reads
    // a new status beside an old draft.
    m_url = status.url;
    m_urlLocked = status.urlFromEnvironment;
    m_keyLocked = status.keySource == AiKeySource::environment;
    m_hasKey = status.keySource != AiKeySource::none;
    m_keySource = int(status.keySource);
    m_urlText = m_url;
    m_keyText.clear();
    m_removeKey = false;
    Q_EMIT statusChanged();
    Q_EMIT draftChanged();
    setErrors({}, {});
    Q_EMIT fieldsReset();
}

void AiServiceRow::setInUse(bool inUse)
{
    if (m_inUse == inUse)
        return;
    m_inUse = inUse;
    Q_EMIT inUseChanged();
}

void AiServiceRow::setUrlText(const QString &text)
{
    if (m_urlText == text || m_urlLocked)
        return;
    m_urlText = text;
    // Only the URL's error is dropped; the key's stays until the key changes or is checked again.
    setErrors({}, m_keyError);
    Q_EMIT draftChanged();
}

void AiServiceRow::setKeyText(const QString &text)
{
    if (m_keyText == text || m_keyLocked)
        return;
    m_keyText = text;
    // Typing a new key withdraws a pending removal, while emptying the field leaves that flag
    // alone.
    if (!text.isEmpty())
        m_removeKey = false;
    setErrors(m_urlError, {});
    Q_EMIT draftChanged();
}

void AiServiceRow::setRemoveKey(bool remove)
{
    // A removal can be requested only when a key exists, but withdrawing it needs no key.
    if (m_removeKey == remove || m_keyLocked || (remove && !m_hasKey))
        return;
    m_removeKey = remove;
    if (remove)
        m_keyText.clear();
    Q_EMIT draftChanged();
}

bool AiServiceRow::dirty() const
{
    // Outer blanks alone do not count as a change, and a locked URL is left out altogether.
    return (!m_urlLocked && m_urlText.trimmed() != m_url) || !m_keyText.trimmed().isEmpty() || m_removeKey;
}

void AiServiceRow::setErrors(const QString &urlError, const QString &keyError)
{
    if (m_urlError == urlError && m_keyError == keyError)
        return;
    m_urlError = urlError;
    m_keyError = keyError;
    Q_EMIT errorsChanged();
}

bool AiServiceRow::validate()
{
    // A key travels in a request header: printable ASCII without blanks.
    static const QRegularExpression keyShape(u"^[\\x21-\\x7E]+$"_s);
    QString urlError;
    QString keyError;
    const QString url = m_urlText.trimmed();
    // An empty URL passes, as does an empty key below.
    if (!url.isEmpty() && !ApiConfig { .apiUrl = url }.endpoint().isValid())
        urlError = u"请输入以 https:// 开头的完整地址"_s;
    const QString key = m_keyText.trimmed();
    // " abcd " passes once trimmed, but "ab cd" fails on its inner blank.
    if (!key.isEmpty() && !keyShape.match(key).hasMatch())
        keyError = u"密钥只能包含英文字母、数字和符号"_s;
    setErrors(urlError, keyError);
    return urlError.isEmpty() && keyError.isEmpty();
}

void AiServiceRow::startResults(const QStringList &models)
{
    m_results.clear();
    // The order of models fixes the slot numbers that setResult expects.
    for (const QString &model : models)
        m_results.append(QVariantMap {
            { u"model"_s, model }, { u"ok"_s, false }, { u"pending"_s, true }, { u"message"_s, u"正在连接…"_s } });
    Q_EMIT resultsChanged();
}

void AiServiceRow::setResult(int slot, const AiConnectionResult &result)
{
    // With two models, slots 0 and 1 are accepted and slot 2 is ignored.
    if (slot < 0 || slot >= m_results.size())
        return;
    // toMap() returns a copy, so the changed entry has to be written back into the list.
    QVariantMap entry = m_results.at(slot).toMap();
    entry[u"ok"_s] = result.ok;
    entry[u"pending"_s] = false;
    entry[u"message"_s] = result.message;
    m_results[slot] = entry;
    Q_EMIT resultsChanged();
}

} // namespace quendra
