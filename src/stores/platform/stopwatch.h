#pragma once

#include "clock.h"

namespace quendra {

/// Elapsed time on the injectable clock's monotonic time, which tests jump.
class Stopwatch
{
public:
    bool isRunning() const { return m_running; }
    qint64 elapsedMs() const { return m_accumulatedMs + (m_running ? now() - m_startedMs : 0); }

    void start()
    {
        if (m_running)
            return;
        m_startedMs = now();
        m_running = true;
    }
    void stop()
    {
        if (!m_running)
            return;
        m_accumulatedMs += now() - m_startedMs;
        m_running = false;
    }
    /// Back to 0; a running stopwatch keeps running from there.
    void reset()
    {
        m_accumulatedMs = 0;
        m_startedMs = now();
    }

private:
    static qint64 now() { return Clock::instance().monotonicMs(); }

    bool m_running = false;
    qint64 m_startedMs = 0;
    qint64 m_accumulatedMs = 0;
};

} // namespace quendra
