#pragma once

#include <QString>

namespace quendra::server {

class Database;

/// Failed sign-ins, counted per name and per client address in the database so the limits hold
/// across restarts and across servers on one database. A few failures are free; after them each
/// further failure makes the next attempt wait twice as long as the one before, up to a cap. A
/// count is forgotten a day after its last failure.
class SignInLimiter
{
public:
    explicit SignInLimiter(Database &database)
        : m_db(database)
    { }

    static constexpr int kFreeFailuresPerName = 5;
    /// Higher: several people may sign in from behind one address.
    static constexpr int kFreeFailuresPerAddress = 20;
    static constexpr qint64 kLongestWait = 15 * 60;
    static constexpr qint64 kForgetAfter = 24 * 60 * 60;

    /// Seconds until name may try again from address; 0 when it may now.
    qint64 waitFor(const QString &name, const QString &address, qint64 now);
    void recordFailure(const QString &name, const QString &address, qint64 now);
    /// A successful sign-in clears the name's count (not the address's).
    void recordSuccess(const QString &name);
    void prune(qint64 now);

    /// The wait after failures failed attempts of which free were free.
    static qint64 waitAfter(qint64 failures, int free);

private:
    Database &m_db;
};

} // namespace quendra::server
