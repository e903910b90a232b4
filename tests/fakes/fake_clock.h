#pragma once

#include "platform/clock.h"

#include <QList>
#include <QPointer>

namespace quendra::test {

/// A clock that only moves when the test says so; advancing fires due timers in time order.
class FakeClock : public Clock
{
public:
    explicit FakeClock(const DateTime &start);
    ~FakeClock() override;

    DateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    Timer *createTimer(QObject *parent) override;

    /// Moves time forward by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);
    /// Sets the wall clock without moving monotonic time (a wall-clock jump).
    void setNow(const DateTime &now) { m_now = now; }
    int activeTimerCount() const;

private:
    friend class FakeTimer;
    struct Entry;
    QList<QPointer<Timer>> m_timers;
    DateTime m_now;
    qint64 m_monotonicMs = 0;
};

/// Installs itself as the process clock for the lifetime of the object.
class ScopedFakeClock : public FakeClock
{
public:
    explicit ScopedFakeClock(const DateTime &start)
        : FakeClock(start)
    {
        Clock::setInstance(this);
    }
    ~ScopedFakeClock() override
    {
        if (&Clock::instance() == this)
            Clock::setInstance(nullptr);
    }
};

} // namespace quendra::test
