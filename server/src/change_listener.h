#pragma once

#include "database_location.h"

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <thread>

namespace quendra::server {

/// On PostgreSQL: one connection per server that LISTENs on ChangeLog::kChannel, so a change
/// committed through any server reaches this server's streams. Runs on a thread of its own and
/// waits on the socket (no polling). When the connection is lost (a restart of the database) it
/// connects again, with backoff, and says so: notices may have been missed meanwhile.
class ChangeListener
{
public:
    /// Both are called on the listener's thread: changed for each notice, connected each time
    /// the LISTEN is in place (the first time too).
    ChangeListener(const DatabaseLocation &location, std::function<void(qint64 userId, qint64 seq)> changed,
        std::function<void()> connected);
    /// Stops and joins the thread.
    ~ChangeListener();
    ChangeListener(const ChangeListener &) = delete;
    ChangeListener &operator=(const ChangeListener &) = delete;

private:
    void run();
    /// Sleeps up to ms; false when the listener is stopping.
    bool pause(int ms);

    DatabaseLocation m_location;
    std::function<void(qint64, qint64)> m_changed;
    std::function<void()> m_connected;
    int m_wake[2] = { -1, -1 };
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

} // namespace quendra::server
