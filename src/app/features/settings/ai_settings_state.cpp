/*
 * Keeps one row per AI service and carries what is typed there into the stored settings or into a
 * trial run. Status and usage flow from the settings object into the rows, while drafts stay in
 * the rows until a save or a test reads them. Saving and testing are coroutines that outlive the
 * call that starts them, so each one checks after its wait that this object still exists. Saving
 * is guarded by a flag and testing by a count of unfinished probes, so neither overlaps itself.
 */
#include "ai_settings_state.h"

#include "ai/ai_connection_test.h"
#include "ai/ai_helper.h"
#include "ai/ai_service_settings.h"
#include "ai_service_row.h"
#include "notices/neo_snackbar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString exampleUrl(const QString &setting)
{
    if (setting == "minimax"_L1)
        return u"https://api.minimax.chat/v1/text/chatcompletion_v2"_s;
    if (setting == "ark"_L1)
        return u"https://ark.cn-beijing.volces.com/api/v3/chat/completions"_s;
    // Any setting other than the two tested above gets this address.
    return u"https://dashscope.aliyuncs.com/compatible-mode/v1/chat/completions"_s;
}

} // namespace

AiSettingsState::AiSettingsState(QObject *parent)
    : QObject(parent)
{
    for (const AiService &service : AiServiceSettings::services()) {
        auto *row = new AiServiceRow(service, exampleUrl(service.setting), this);
        // The row's signal is forwarded without comparing, because dirty() is worked out from the
        // rows each time it is read.
        connect(row, &AiServiceRow::draftChanged, this, &AiSettingsState::dirtyChanged);
        m_rows.append(row);
    }
    // Comes after the loop because it ends in refresh(), which walks the rows.
    setServiceSettings(&AiServiceSettings::instance());
}

void AiSettingsState::setServiceSettings(AiServiceSettings *settings)
{
    // Without this, signals of the previous settings object would go on refreshing rows that now
    // show another one.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (settings) {
        connect(settings, &AiServiceSettings::keysLoaded, this, &AiSettingsState::refresh);
        connect(settings, &AiServiceSettings::changed, this, &AiSettingsState::refreshUsage);
    }
    refresh();
}

AiServiceRow *AiSettingsState::row(const QString &setting) const
{
    for (AiServiceRow *row : m_rows) {
        if (row->setting() == setting)
            return row;
    }
    return nullptr;
}

void AiSettingsState::refresh()
{
    if (!m_settings)
        return;
    for (AiServiceRow *row : std::as_const(m_rows))
        row->setStatus(m_settings->status(row->setting()));
    refreshUsage();
}

void AiSettingsState::refreshUsage()
{
    const QList<ApiConfig> &configs = AiHelper::apiConfigs();
    QStringList used;
    for (AiServiceRow *row : std::as_const(m_rows)) {
        // One configured provider is enough: with two models under a setting and only one of them
        // configured, the service still counts as in use.
        const bool inUse = std::any_of(configs.begin(), configs.end(),
            [row](const ApiConfig &c) { return c.setting == row->setting() && c.isConfigured(); });
        row->setInUse(inUse);
        if (inUse)
            used.append(row->title());
    }
    QString note;
    if (used.isEmpty())
        note = u"还没有可用的 AI 服务：填写至少一个服务的接口地址和 API 密钥后，AI 功能才能使用"_s;
    else if (used.size() == 1)
        note = u"AI 请求都发往 %1"_s.arg(used.first());
    else
        note = u"AI 请求在 %1 之间轮流发送"_s.arg(used.join(u"、"_s));
    // The rows' in-use marks are already updated here; only the signal for the sentence is held
    // back when its text is the same.
    if (note == m_usageNote)
        return;
    m_usageNote = note;
    Q_EMIT usageChanged();
}

bool AiSettingsState::dirty() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const AiServiceRow *row) { return row->dirty(); });
}

QCoro::Task<bool> AiSettingsState::save()
{
    if (m_saving || !m_settings)
        co_return false;
    bool valid = true;
    QList<AiServiceSettings::Change> changes;
    for (AiServiceRow *row : std::as_const(m_rows)) {
        // validate() stands on the left so that it runs for every row; with the operands swapped,
        // the first bad row would keep later rows from being checked.
        valid = row->validate() && valid;
        if (!row->dirty())
            continue;
        AiServiceSettings::Change change { .setting = row->setting() };
        // The address is compared after trimming, so blanks typed around an unchanged one do not
        // count as a new address.
        if (!row->urlLocked() && row->urlText().trimmed() != row->url())
            change.url = row->urlText().trimmed();
        if (row->removeKey())
            change.key = QString();
        else if (!row->keyText().trimmed().isEmpty())
            change.key = row->keyText().trimmed();
        changes.append(change);
    }
    if (!valid)
        co_return false;

    QPointer<AiSettingsState> self(this);
    // The settings pointer is copied because the lines after the wait run before the check that
    // this object still exists, and must not read its members.
    QPointer<AiServiceSettings> settings = m_settings;
    m_saving = true;
    Q_EMIT savingChanged();
    auto saving = settings->save(changes);
    const bool saved = co_await saving;
    if (saved)
        showNeoSnack(u"提示"_s, u"AI 服务设置已保存，下次请求即生效"_s, false, true);
    else
        showNeoSnack(u"提示"_s, u"保存失败：无法写入 "_s + settings->configPath(), true);
    if (!self)
        co_return saved;
    m_saving = false;
    Q_EMIT savingChanged();
    refresh();
    co_return saved;
}

QList<ApiConfig> AiSettingsState::draftConfigs() const
{
    // This is a copy, so the drafts written below do not reach the providers in force.
    QList<ApiConfig> configs = AiHelper::apiConfigs();
    for (ApiConfig &config : configs) {
        const AiServiceRow *row = this->row(config.setting);
        if (!row)
            continue;
        if (!row->urlLocked())
            config.apiUrl = row->urlText().trimmed();
        if (!row->keyText().trimmed().isEmpty())
            config.apiKey = row->keyText().trimmed();
        else if (row->removeKey())
            config.apiKey.clear();
    }
    return configs;
}

void AiSettingsState::testConnection()
{
    if (testing())
        return;
    const QList<ApiConfig> configs = draftConfigs();
    for (AiServiceRow *row : std::as_const(m_rows)) {
        // The model names are listed in the order of configs, and a name's place in this list is
        // the slot its outcome is reported to.
        QStringList models;
        for (const ApiConfig &config : configs) {
            if (config.setting == row->setting())
                models.append(config.model);
        }
        row->startResults(models);
    }
    // The full count is set before the first probe starts, so one that finishes at once cannot
    // bring it to zero early. Three providers count 3, 2, 1, 0 and signal the end once.
    m_pending = int(configs.size());
    Q_EMIT testingChanged();
    QHash<QString, int> slotOf;
    // Slots are counted per setting: for providers ark, minimax, ark they are 0, 0 and 1, matching
    // the model lists given to the rows.
    for (const ApiConfig &config : configs)
        runProbe(row(config.setting), slotOf[config.setting]++, config);
}

// The arguments are taken by value because the coroutine goes on after the caller's list of
// configs is gone.
QCoro::Task<> AiSettingsState::runProbe(QPointer<AiServiceRow> row, int slot, ApiConfig config)
{
    QPointer<AiSettingsState> self(this);
    auto probing = AiConnectionTest::probe(config);
    const AiConnectionResult result = co_await probing;
    if (!self)
        co_return;
    // A provider without a row is still probed and counted, but has nowhere to show its outcome.
    if (row)
        row->setResult(slot, result);
    if (--m_pending == 0)
        Q_EMIT testingChanged();
}

} // namespace quendra
