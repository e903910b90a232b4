/*
 * Simulates time for timers: nothing moves until advance() steps from one due time to the next,
 * firing as it goes. Timers keep their due times on the monotonic scale, so setting the wall clock
 * does not shift them.
 */
#include "fake_clock.h"

#include <algorithm>

namespace quendra::test {

class FakeTimer : public Timer
{
public:
    FakeTimer(FakeClock *clock, QObject *parent)
        : Timer(parent)
        , m_clock(clock)
    { }
    void start(qint64 ms) override
    {
        m_interval = std::max<qint64>(ms, 0);
        m_due = m_clock->m_monotonicMs + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    FakeClock *m_clock;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    bool m_active = false;

    // State changes before the signal, so a handler can restart or stop the timer. The 1 ms
    // minimum keeps a repeating zero-interval timer from holding advance() at one instant forever.
    void fire()
    {
        if (m_singleShot)
            m_active = false;
        else
            m_due += std::max<qint64>(m_interval, 1);
        Q_EMIT timeout();
    }
};

FakeClock::FakeClock(const DateTime &start)
    : m_now(start)
{ }

FakeClock::~FakeClock() = default;

Timer *FakeClock::createTimer(QObject *parent)
{
    auto *timer = new FakeTimer(this, parent);
    m_timers.append(timer);
    return timer;
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_monotonicMs + ms;
    for (;;) {
        // Repeated every round because a handler may delete timers; the loop below dereferences
        // each entry unchecked.
        m_timers.removeIf([](const QPointer<Timer> &t) { return t.isNull(); });
        FakeTimer *next = nullptr;
        for (const QPointer<Timer> &t : std::as_const(m_timers)) {
            auto *ft = static_cast<FakeTimer *>(t.data());
            // On equal due times the timer created first wins.
            if (ft->m_active && ft->m_due <= target && (!next || ft->m_due < next->m_due))
                next = ft;
        }
        if (!next)
            break;
        // Both clocks reach the due time before the handler runs: advance(50) from 0 fires a
        // repeating 20 ms timer at 20 and 40, then ends at 50.
        m_now = m_now.addMSecs(next->m_due - m_monotonicMs);
        m_monotonicMs = next->m_due;
        next->fire();
    }
    m_now = m_now.addMSecs(target - m_monotonicMs);
    m_monotonicMs = target;
}

int FakeClock::activeTimerCount() const
{
    return int(
        std::count_if(m_timers.begin(), m_timers.end(), [](const QPointer<Timer> &t) { return t && t->isActive(); }));
}

} // namespace quendra::test
