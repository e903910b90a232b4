/*
 * Edits the tips in the task store's own list and then sends the whole list through the reward
 * store. _showEditDialog sets the index and the starting texts, save checks and applies the typed
 * ones, and _deleteTip removes an entry. Both save and _deleteTip change the list first and wait
 * for saveList afterwards.
 */
#include "tip_edit_state.h"

#include "controllers/reward_controller.h"
#include "controllers/todo_controller.h"
#include "notices/neo_snackbar.h"
#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

void TipEditState::setRewardStore(RewardController *store)
{
    if (m_rewardStore == store)
        return;
    m_rewardStore = store;
    Q_EMIT rewardStoreChanged();
}

TipListModel *TipEditState::tips() const
{
    return m_store ? m_store->tipsModel() : nullptr;
}

QString TipEditState::contentError(const QString &content) const
{
    const qsizetype held = m_store ? m_store->tips().size() : 0;
    // Only a new tip makes the list longer, so editing skips this check. The message counts the
    // tip about to be added, hence held + 1.
    if (m_editingIndex < 0 && held >= limits::kTips)
        return limits::tooManyText(u"小贴士"_s, held + 1, limits::kTips, u"条"_s);
    return limits::tooLongText(u"小贴士"_s, content.trimmed().size(), limits::kShortText);
}

QString TipEditState::confirmationError(const QString &confirmation)
{
    return limits::tooLongText(u"确认信息"_s, confirmation.trimmed().size(), limits::kShortText);
}

void TipEditState::_showEditDialog(int index)
{
    const bool editing = m_store && index >= 0 && index < m_store->tips().size();
    const Tip tip = editing ? m_store->tips().at(index) : Tip();
    // An index outside the list becomes -1, which later makes save append instead of replace.
    m_editingIndex = editing ? index : -1;
    m_editingContent = tip.content.value_or(QString());
    m_editingConfirmation = tip.confirmation.value_or(QString());
    Q_EMIT editingChanged();
    Q_EMIT editDialogRequested();
}

void TipEditState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

QCoro::Task<> TipEditState::saveList()
{
    // With either store absent nothing is sent, and a change already made to the list stays.
    if (!m_store || !m_rewardStore)
        co_return;
    auto request = m_rewardStore->setTips(m_store->tips());
    co_await request; // a refusal is the reward store's to log; the local list keeps the change
}

QCoro::Task<bool> TipEditState::save(QString content, QString confirmation)
{
    // A second tap while the first save is on its way would add the tip twice.
    if (m_saving || !m_store)
        co_return false;
    // Trimmed before the checks, so a text of blanks counts as empty and the limits measure what
    // gets stored.
    content = content.trimmed();
    confirmation = confirmation.trimmed();
    if (content.isEmpty() || confirmation.isEmpty()) {
        showNeoSnack(u"提示"_s, u"请填写完整信息"_s, true);
        co_return false;
    }
    if (!contentError(content).isEmpty() || !confirmationError(confirmation).isEmpty())
        co_return false;
    const Tip tip { content, confirmation };
    if (m_editingIndex < 0)
        m_store->tipsModel()->append(tip);
    else
        m_store->tipsModel()->replaceAt(m_editingIndex, tip);

    QPointer<TipEditState> self(this);
    setSaving(true);
    auto saving = saveList();
    co_await saving;
    // The tip is already in the list, so the result is true, but no member may be touched once
    // this object is gone.
    if (!self)
        co_return true;
    setSaving(false);
    Q_EMIT saved();
    co_return true;
}

QCoro::Task<> TipEditState::_deleteTip(int index)
{
    if (!m_store || index < 0 || index >= m_store->tips().size())
        co_return;
    m_store->tipsModel()->removeAt(index);
    auto saving = saveList();
    // The message below uses no member, so unlike in save no guarded pointer is kept across this
    // wait.
    co_await saving;
    showNeoSnack(u"已删除"_s, u"该贴士已移除"_s, false, true);
}

} // namespace quendra
