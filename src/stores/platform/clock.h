#pragma once

#include "date_time.h"

#include <QCoroTask>
#include <QObject>

namespace quendra {

/// A timer driven by the injectable clock: real time in the product, jumped time in tests.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start(qint64 ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

protected:
    bool m_singleShot = true;
};

/// Wall time, monotonic time and timers. Everything time-based asks this, never the system.
class Clock
{
public:
    virtual ~Clock() = default;

    static Clock &instance();
    /// Installs clock for the whole process (tests); nullptr restores the system clock.
    static void setInstance(Clock *clock);

    /// The wall clock as a local value.
    virtual DateTime now() const = 0;
    /// Milliseconds on a clock that never jumps (durations, elapsed times).
    virtual qint64 monotonicMs() const = 0;
    virtual Timer *createTimer(QObject *parent) = 0;

    /// Finishes after ms milliseconds of this clock's time.
    QCoro::Task<> sleep(qint64 ms);
};

/// The process's random numbers; tests install a scripted one.
class Random
{
public:
    virtual ~Random() = default;

    static Random &instance();
    static void setInstance(Random *random);

    /// Uniform in [0, bound).
    virtual int nextInt(int bound) = 0;
    /// Uniform in [0, 1).
    virtual double nextDouble() = 0;
};

} // namespace quendra
