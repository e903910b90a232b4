/*
 * Supplies the process's time, timers and random numbers from system implementations unless a
 * replacement is installed. instance() chooses on each call, so a swap shows at the next call,
 * while timers already made stay as they are. Replacements are held as plain pointers and must
 * outlive their use.
 */
#include "clock.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>

namespace quendra {

namespace {

class SystemTimer : public Timer
{
public:
    explicit SystemTimer(QObject *parent)
        : Timer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // QTimer repeats by default. Stopping before the signal lets a handler call start()
            // again without that being undone.
            if (m_singleShot)
                m_timer.stop();
            Q_EMIT timeout();
        });
    }
    // QTimer takes an int, so -5 becomes 0 and 3,000,000,000 becomes 2,147,483,647.
    void start(qint64 ms) override { m_timer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()))); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock
{
public:
    SystemClock() { m_elapsed.start(); }
    DateTime now() const override { return DateTime::currentLocal(); }
    qint64 monotonicMs() const override { return m_elapsed.elapsed(); }
    Timer *createTimer(QObject *parent) override { return new SystemTimer(parent); }

private:
    QElapsedTimer m_elapsed;
};

class SystemRandom : public Random
{
public:
    // A bound of 0 or less has no valid range and gives 0.
    int nextInt(int bound) override { return bound <= 0 ? 0 : int(QRandomGenerator::global()->bounded(bound)); }
    double nextDouble() override { return QRandomGenerator::global()->generateDouble(); }
};

Clock *g_clock = nullptr;
Random *g_random = nullptr;

} // namespace

Clock &Clock::instance()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}

QCoro::Task<> Clock::sleep(qint64 ms)
{
    // Made by this clock, so an installed replacement decides when the sleep ends.
    std::unique_ptr<Timer> timer(createTimer(nullptr));
    timer->start(ms);
    co_await qCoro(timer.get(), &Timer::timeout);
}

Random &Random::instance()
{
    static SystemRandom system;
    return g_random ? *g_random : system;
}

void Random::setInstance(Random *random)
{
    g_random = random;
}

} // namespace quendra
