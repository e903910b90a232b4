#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace quendra {

/// Answers change events with catch-ups, one at a time: events that arrive while one runs are
/// folded into one more after it, and only when they tell of a change the state does not hold.
class ChangeCatchUp : public QObject
{
    Q_OBJECT
public:
    /// The sequence number the shown state holds.
    using Held = std::function<qint64()>;
    /// Brings the state up to date; false when no answer came through (nothing more is tried
    /// until the next event).
    using Fetch = std::function<QCoro::Task<bool>()>;

    ChangeCatchUp(Held held, Fetch fetch, QObject *parent = nullptr);

    /// The account's changes have reached seq.
    void announce(qint64 seq);
    /// Forgets what was announced (the session or the account ends); a catch-up under way is
    /// not followed by another.
    void reset();
    bool isRunning() const { return m_running; }

private:
    QCoro::Task<> _run(quint64 generation);

    Held m_held;
    Fetch m_fetch;
    qint64 m_wanted = 0;
    quint64 m_generation = 0;
    bool m_running = false;
};

} // namespace quendra
