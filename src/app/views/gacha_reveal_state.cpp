/*
 * Plays the timed reveal of one or several rewards. The first start() runs a coroutine that waits
 * out the shake and sets the revealed flag; with several rewards it then counts the cards up one
 * at a time. Names and chances are parallel lists, matched by index to grade the rewards. Whether
 * the screen may close is computed from the names, the flag and the count, so their setters
 * compare it before and after a change. A tap only asks for closing; markClosed() is what stops
 * the timeline.
 */
#include "gacha_reveal_state.h"

#include "hardware/haptic_feedback.h"
#include "platform/clock.h"
#include "rewards/reward_rarity.h"

#include <algorithm>

namespace quendra {

GachaRevealState::GachaRevealState(QObject *parent)
    : QObject(parent)
{ }

void GachaRevealState::setRewardNames(const QStringList &names)
{
    if (m_rewardNames == names)
        return;
    // Taken before the change because the answer depends on the names: with 3 of 3 cards revealed,
    // a list of 5 makes closing impossible again.
    const bool couldClose = canClose();
    m_rewardNames = names;
    Q_EMIT resultsChanged();
    if (couldClose != canClose())
        Q_EMIT canCloseChanged();
}

void GachaRevealState::setChances(const QList<double> &chances)
{
    if (m_chances == chances)
        return;
    m_chances = chances;
    Q_EMIT resultsChanged();
}

void GachaRevealState::setResults(const QList<GachaResult> &results)
{
    QStringList names;
    QList<double> chances;
    for (const GachaResult &result : results) {
        names.append(result.rewardName);
        chances.append(result.chance);
    }
    // Chances go first, so the signal sent for the names finds both lists already matching.
    setChances(chances);
    setRewardNames(names);
}

QList<int> GachaRevealState::rarities() const
{
    QList<int> grades;
    // value() yields 0.0 where a name has no chance, so a shorter chance list is not read past its
    // end.
    for (qsizetype i = 0; i < m_rewardNames.size(); ++i)
        grades.append(int(RewardRarityUtil::rarityForChance(m_chances.value(i))));
    return grades;
}

bool GachaRevealState::canClose() const
{
    return multi() ? m_revealedCount >= m_rewardNames.size() : m_isRevealed;
}

void GachaRevealState::start()
{
    if (m_started)
        return;
    m_started = true;
    Q_EMIT startedChanged();
    _runTimeline(this);
}

void GachaRevealState::tap()
{
    if (canClose() && !m_closed)
        Q_EMIT closeRequested();
}

void GachaRevealState::markClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

// Takes a QPointer because the object may be destroyed during a wait; self must be tested again
// after every co_await.
QCoro::Task<> GachaRevealState::_runTimeline(QPointer<GachaRevealState> self)
{
    Clock &clock = Clock::instance();
    const qint64 openedAt = clock.monotonicMs();
    // Each step waits for its moment after opening, so a late wake-up does not delay the rest.
    const auto untilMs
        = [&clock, openedAt](qint64 at) { return std::max<qint64>(0, openedAt + at - clock.monotonicMs()); };

    HapticFeedback::instance().heavyImpact();
    const bool multi = self->multi();
    const qint64 revealAt = self->shakeMs();
    // Each wait bound first: GCC 12 destroys temporaries of a co_await expression twice.
    auto shake = clock.sleep(untilMs(revealAt));
    co_await shake;
    if (!self || self->m_closed)
        co_return;
    self->setRevealed();
    HapticFeedback::instance().selectionClick();
    if (!multi)
        co_return;

    for (int card = 0; self && !self->m_closed && card < self->m_rewardNames.size(); ++card) {
        // Card 0 is due one gap after the multi reveal, card 1 two gaps after it.
        auto turn = clock.sleep(untilMs(revealAt + multiRevealMs + qint64(cardGapMs) * (card + 1)));
        co_await turn;
        if (!self || self->m_closed)
            co_return;
        self->setRevealedCount(card + 1);
        if (card % 3 == 0)
            HapticFeedback::instance().mediumImpact();
    }
}

void GachaRevealState::setRevealed()
{
    if (m_isRevealed)
        return;
    const bool couldClose = canClose();
    m_isRevealed = true;
    Q_EMIT isRevealedChanged();
    if (couldClose != canClose())
        Q_EMIT canCloseChanged();
}

void GachaRevealState::setRevealedCount(int count)
{
    if (m_revealedCount == count)
        return;
    const bool couldClose = canClose();
    m_revealedCount = count;
    Q_EMIT revealedCountChanged();
    if (couldClose != canClose())
        Q_EMIT canCloseChanged();
}

} // namespace quendra
