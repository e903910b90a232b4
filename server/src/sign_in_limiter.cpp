/*
 * Slows down repeated failed sign-ins by keeping one counter row per name and one per client
 * address. A failure raises both counters in one transaction, the wait is worked out from the rows
 * when asked for, and a success clears the name's row alone. Times are plain seconds passed in by
 * the caller.
 */
#include "sign_in_limiter.h"

#include "database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

QString nameKey(const QString &name)
{
    // The prefix keeps a name and an address with the same text in separate rows, and tells
    // waitFor which allowance applies.
    return u"name:"_s + name;
}

QString addressKey(const QString &address)
{
    return u"address:"_s + address;
}

} // namespace

qint64 SignInLimiter::waitAfter(qint64 failures, int free)
{
    if (failures < free)
        return 0;
    // With 5 free, the 5th failure gives 1 second, the 6th 2, the 14th 512, and the 15th 900
    // instead of 1024. Capping the exponent at 20 keeps the shift defined for huge counts.
    return std::min<qint64>(qint64(1) << std::min<qint64>(failures - free, 20), kLongestWait);
}

qint64 SignInLimiter::waitFor(const QString &name, const QString &address, qint64 now)
{
    Rows query = m_db.run(u"SELECT subject, failures, last_failure FROM sign_in_failures "
                          "WHERE subject IN (?, ?) AND last_failure >= ?"_s,
        { nameKey(name), addressKey(address), now - kForgetAfter });
    qint64 wait = 0;
    while (query.next()) {
        const int free
            = query.value(0).toString().startsWith(u"name:") ? kFreeFailuresPerName : kFreeFailuresPerAddress;
        const qint64 until = query.value(2).toLongLong() + waitAfter(query.value(1).toLongLong(), free);
        // The stricter of the two subjects wins; a wait already over is negative and loses to 0.
        wait = std::max(wait, until - now);
    }
    return wait;
}

void SignInLimiter::recordFailure(const QString &name, const QString &address, qint64 now)
{
    Transaction transaction(m_db);
    for (const QString &subject : { nameKey(name), addressKey(address) }) {
        // A count whose last failure is over a day old restarts at 1 even if prune has not run.
        m_db.run(u"INSERT INTO sign_in_failures (subject, failures, last_failure) VALUES (?, 1, ?) "
                 "ON CONFLICT (subject) DO UPDATE SET failures = CASE WHEN sign_in_failures.last_failure < ? "
                 "THEN 1 ELSE sign_in_failures.failures + 1 END, last_failure = excluded.last_failure"_s,
            { subject, now, now - kForgetAfter });
    }
    transaction.commit();
}

void SignInLimiter::recordSuccess(const QString &name)
{
    m_db.run(u"DELETE FROM sign_in_failures WHERE subject = ?"_s, { nameKey(name) });
}

void SignInLimiter::prune(qint64 now)
{
    m_db.run(u"DELETE FROM sign_in_failures WHERE last_failure < ?"_s, { now - kForgetAfter });
}

} // namespace quendra::server
