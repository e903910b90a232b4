/*
 * Edits the pool as a plain list of strings in which repeated texts act as weight. An edit changes
 * a copy of the store's list and passes it to save(); the rows are rebuilt in refresh(), which
 * rewardPoolChanged triggers. The input error is computed on reading from both the typed text and
 * the pool.
 */
#include "reward_pool_state.h"

#include "controllers/reward_controller.h"
#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

RewardPoolState::RewardPoolState(QObject *parent)
    : RewardStoreState(parent)
{ }

void RewardPoolState::attachRewardStore(RewardController *store)
{
    if (store)
        connect(store, &RewardController::rewardPoolChanged, this, &RewardPoolState::refresh);
    // Runs for a null store too: currentRewards() is then empty and the rows are cleared.
    refresh();
}

void RewardPoolState::refresh()
{
    m_entries.setPool(currentRewards());
    // empty() counts the rows, so this comparison has to follow setPool.
    if (m_empty != empty()) {
        m_empty = empty();
        Q_EMIT emptyChanged();
    }
    Q_EMIT rewardInputErrorChanged(); // the room left in the pool changed
}

void RewardPoolState::setRewardInput(const QString &text)
{
    if (m_rewardInput == text)
        return;
    m_rewardInput = text;
    Q_EMIT rewardInputChanged();
    Q_EMIT rewardInputErrorChanged();
}

QString RewardPoolState::rewardInputError() const
{
    const QStringList lines = linesToAdd(m_rewardInput);
    const QString tooLong = limits::tooLongText(u"奖励"_s, lines, limits::kShortText);
    // A length error wins over the count error, and a blank input reports neither.
    if (!tooLong.isEmpty() || lines.isEmpty())
        return tooLong;
    return limits::tooManyText(u"奖励"_s, currentRewards().size() + lines.size(), limits::kPoolEntries);
}

bool RewardPoolState::full() const
{
    return currentRewards().size() >= limits::kPoolEntries;
}

QStringList RewardPoolState::currentRewards() const
{
    return m_rewardStore ? m_rewardStore->poolRewards() : QStringList();
}

void RewardPoolState::save(const QStringList &rewards)
{
    if (m_rewardStore)
        m_rewardStore->createOrUpdateRewardPool(rewards);
}

QStringList RewardPoolState::linesToAdd(const QString &input)
{
    QStringList lines;
    for (const QString &line : input.split(u'\n')) {
        // Trimming only tests for blankness; a kept " A" stays a different reward from "A".
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

bool RewardPoolState::addRewards()
{
    if (m_rewardInput.trimmed().isEmpty() || !rewardInputError().isEmpty())
        return false;
    // Must come before the input is cleared, since the lines are read from it.
    save(currentRewards() + linesToAdd(m_rewardInput));
    setRewardInput(QString());
    return true;
}

void RewardPoolState::_increaseWeight(const QString &text)
{
    if (full())
        return;
    save(currentRewards() << text);
}

void RewardPoolState::_decreaseWeight(const QString &text)
{
    QStringList rewards = currentRewards();
    // [A, B, A] becomes [B, A], so B now occurs first and leads the tie.
    rewards.removeOne(text);
    save(rewards);
}

void RewardPoolState::_removeRewardCompletely(const QString &text)
{
    QStringList rewards = currentRewards();
    rewards.removeAll(text);
    save(rewards);
}

} // namespace quendra
