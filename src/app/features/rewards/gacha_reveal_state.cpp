/*
 * Drives the reveal of drawn rewards along a fixed timeline. Two tracks share the opening time set
 * in start(): a repeating timer whose _frame() advances the elapsed time, from which scales and
 * opacities are computed, and the _runTimeline() coroutine, which sets the reveal flags and
 * triggers the haptics. The flags decide canClose(), which lets tap() request closing;
 * markClosed() makes both tracks stop at their next step.
 */
#include "gacha_reveal_state.h"

#include "features/celebrations/point_card_animation.h"
#include "hardware/haptic_feedback.h"
#include "platform/clock.h"
#include "rewards/reward_rarity.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace quendra {

namespace {

/// About 60 steps a second.
constexpr int kFrameMs = 16;

// The curve swings past 1 before it settles there, so scales taken from it are briefly larger than
// the final size.
QEasingCurve elasticOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::OutElastic);
        c.setAmplitude(1.0);
        c.setPeriod(0.4);
        return c;
    }();
    return curve;
}

} // namespace

GachaRevealState::GachaRevealState(QObject *parent)
    : QObject(parent)
{ }

void GachaRevealState::setRewardNames(const QStringList &names)
{
    if (m_rewardNames == names)
        return;
    // canClose() depends on the number of names, so it is compared before and after the change and
    // announced only if it really differs.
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
    // Chances go first: rarities() walks the names, so when the new names are announced their
    // chances are already in place.
    setChances(chances);
    setRewardNames(names);
}

QList<int> GachaRevealState::rarities() const
{
    QList<int> grades;
    // value() yields 0 for a name without a chance, where plain indexing would run past the end of
    // the list.
    for (qsizetype i = 0; i < m_rewardNames.size(); ++i)
        grades.append(int(RewardRarityUtil::rarityForChance(m_chances.value(i))));
    return grades;
}

bool GachaRevealState::canClose() const
{
    // Several results can be closed once the last card has been counted, which happens as its turn
    // begins, so closing is possible slightly before totalMs().
    return multi() ? m_revealedCount >= m_rewardNames.size() : m_isRevealed;
}

int GachaRevealState::totalMs() const
{
    if (!multi())
        return singleShakeMs + singleRevealMs;
    // Ends exactly with the last card's turn: ten cards take the shake, the reveal, ten gaps and a
    // single turn, because turns may overlap the gaps.
    return multiShakeMs + multiRevealMs + cardGapMs * int(m_rewardNames.size()) + cardTurnMs;
}

double GachaRevealState::progressOf(qint64 startMs, qint64 lengthMs) const
{
    // Gives 0 before the phase starts and 1 after it ends; lengthMs must not be 0.
    return std::clamp(double(m_elapsedMs - startMs) / double(lengthMs), 0.0, 1.0);
}

double GachaRevealState::shake() const
{
    return progressOf(0, shakeMs());
}

double GachaRevealState::revealProgress() const
{
    // Counted from the reveal itself, so the motion never runs ahead of the flag.
    return m_isRevealed ? progressOf(shakeMs(), revealMs()) : 0.0;
}

double GachaRevealState::glowScale() const
{
    return PointCardAnimation::easeOutBack().valueForProgress(revealProgress());
}

double GachaRevealState::resultScale() const
{
    return elasticOut().valueForProgress(revealProgress());
}

double GachaRevealState::cardOpacity(int card, int atMs) const
{
    // The + 1 puts a gap before the first card: card 0 starts one gap after the reveal phase, card
    // 2 three gaps after it. _runTimeline() computes the same moment to count the card, so the two
    // formulas must change together.
    const qint64 start = multiShakeMs + multiRevealMs + qint64(cardGapMs) * (card + 1);
    return std::clamp(double(atMs - start) / cardTurnMs, 0.0, 1.0);
}

double GachaRevealState::cardScale(int card, int atMs) const
{
    // One fraction drives both effects: opacity rises evenly while the scale follows the elastic
    // curve.
    return elasticOut().valueForProgress(cardOpacity(card, atMs));
}

QList<double> GachaRevealState::cardScales() const
{
    QList<double> scales;
    for (int card = 0; card < m_rewardNames.size(); ++card)
        scales.append(cardScale(card, elapsedMs()));
    return scales;
}

QList<double> GachaRevealState::cardOpacities() const
{
    QList<double> opacities;
    for (int card = 0; card < m_rewardNames.size(); ++card)
        opacities.append(cardOpacity(card, elapsedMs()));
    return opacities;
}

double GachaRevealState::closeOpacity() const
{
    if (!multi())
        return revealProgress();
    // The close control fades in with the last card; the empty check keeps the card index from
    // becoming -1.
    return m_rewardNames.isEmpty() ? 0.0 : cardOpacity(int(m_rewardNames.size()) - 1, elapsedMs());
}

void GachaRevealState::startWhenShown(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    // Without a window no frame will ever be swapped, so waiting for one would never start the
    // reveal.
    if (!window) {
        start();
        return;
    }
    // The connection tests true while it is active, so a repeated call adds no second listener and
    // does not reset the count.
    if (m_started || m_shownConnection)
        return;
    // A dialog opened for the first time is slow to draw (compiling, grabbing the screens
    // beneath, decoding glyphs); a clock started before that would spend the shake unseen. The
    // first swap may be of a frame synced before the dialog opened, so the second one counts.
    m_swapsToWait = 2;
    // With a threaded render loop frameSwapped comes from the render thread; the queued connection
    // moves the lambda to this object's thread, where the counter and the timer are used.
    m_shownConnection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, window = QPointer<QQuickWindow>(window)] {
            // The first swap lowers the count from 2 to 1 and asks for another frame, since an
            // idle window may not draw again by itself; the second reaches 0 and starts the clock.
            if (--m_swapsToWait > 0) {
                if (window)
                    window->update();
                return;
            }
            start();
        },
        Qt::QueuedConnection);
    window->update();
}

void GachaRevealState::start()
{
    // start() can be called directly as well as by the listener, so the listener is dropped first;
    // m_started then makes repeated calls harmless.
    disconnect(m_shownConnection);
    m_shownConnection = {};
    if (m_started)
        return;
    m_started = true;
    Q_EMIT startedChanged();
    // Set before the timer and the timeline begin, since both count from it.
    m_openedAt = Clock::instance().monotonicMs();
    m_frameTimer = Clock::instance().createTimer(this);
    m_frameTimer->setSingleShot(false);
    connect(m_frameTimer, &Timer::timeout, this, &GachaRevealState::_frame);
    m_frameTimer->start(kFrameMs);
    _runTimeline(this);
}

void GachaRevealState::_frame()
{
    // Capped at the total, so a late last tick still lands on the end state, with each progress at
    // 1.
    m_elapsedMs = std::min<qint64>(Clock::instance().monotonicMs() - m_openedAt, totalMs());
    // The motion ends with the last movement (or when the dialog goes).
    if ((m_elapsedMs >= totalMs() || m_closed) && m_frameTimer)
        m_frameTimer->stop();
    Q_EMIT frameChanged();
}

void GachaRevealState::tap()
{
    if (canClose() && !m_closed)
        Q_EMIT closeRequested();
}

void GachaRevealState::markClosed()
{
    // Deleting the dialog after closed() brings its destroyed signal here once more; the flag, set
    // before the signal, keeps closed() to a single emission.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

// Works through a guarded pointer because the object can be deleted during a wait; self is tested
// after each one before it is used again.
QCoro::Task<> GachaRevealState::_runTimeline(QPointer<GachaRevealState> self)
{
    Clock &clock = Clock::instance();
    // Copied so that untilMs never has to reach into an object that may be gone.
    const qint64 openedAt = self->m_openedAt;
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
    self->_frame(); // the shake ends exactly where it should
    self->setRevealed();
    HapticFeedback::instance().selectionClick();
    if (!multi)
        co_return;

    // self is tested here too, as handlers of the signals emitted in the previous pass may have
    // deleted it.
    for (int card = 0; self && !self->m_closed && card < self->m_rewardNames.size(); ++card) {
        auto turn = clock.sleep(untilMs(revealAt + multiRevealMs + qint64(cardGapMs) * (card + 1)));
        co_await turn;
        if (!self || self->m_closed)
            co_return;
        self->_frame();
        self->setRevealedCount(card + 1);
        // With ten cards this gives four pulses, at indexes 0, 3, 6 and 9.
        if (card % 3 == 0)
            HapticFeedback::instance().mediumImpact();
    }
}

void GachaRevealState::setRevealed()
{
    if (m_isRevealed)
        return;
    // For a single result this flag makes the dialog closable, so the second signal follows; with
    // several results canClose() ignores it and stays as it was.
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
    // Of ten cards, only the step from 9 to 10 changes canClose() and emits its signal.
    const bool couldClose = canClose();
    m_revealedCount = count;
    Q_EMIT revealedCountChanged();
    if (couldClose != canClose())
        Q_EMIT canCloseChanged();
}

} // namespace quendra
