/*
 * Runs the breathing exercise by reading the clock on a repeating timer. Each update() derives the
 * whole state from the time since construction and emits stepped(); when the last cycle is
 * complete it stops the timer and emits finishedChanged() once.
 */
#include "breathing_page_state.h"

#include "breathing_cycle.h"
#include "platform/clock.h"

#include <algorithm>

namespace quendra {

BreathingPageState::BreathingPageState(QObject *parent)
    : QObject(parent)
    , m_timer(Clock::instance().createTimer(this))
    , m_startMs(Clock::instance().monotonicMs())
{
    connect(m_timer, &Timer::timeout, this, &BreathingPageState::update);
    m_timer->setSingleShot(false);
    m_timer->start(frameMs);
    // Fills in the first stage now instead of one frame later.
    update();
}

QString BreathingPageState::stageName() const
{
    return breathing::stages().at(m_stage).name;
}

QColor BreathingPageState::stageColor() const
{
    return breathing::colorForStage(stageName());
}

void BreathingPageState::update()
{
    // Positions come from the clock, not from counting frames: a late or dropped frame
    // loses no time and no cycle.
    const qint64 elapsed = Clock::instance().monotonicMs() - m_startMs;
    // At 48000 ms the remainder is 0, so the finishing update shows the start of the first stage
    // again, at scale 0.5.
    const breathing::Position position = breathing::at(elapsed % breathing::cycleMs);
    m_stage = position.stage;
    m_remainingSeconds = position.remainingSeconds;
    m_scale = position.scale;
    m_completedCycles = int(std::min<qint64>(elapsed / breathing::cycleMs, breathing::cycleCount));
    Q_EMIT stepped();
    if (m_completedCycles >= breathing::cycleCount && !m_finished) {
        m_finished = true;
        m_timer->stop();
        Q_EMIT finishedChanged();
    }
}

} // namespace quendra
