/*
 * Stores credentials in the OS keyring and switches to an in-memory table when the keyring fails.
 * Each operation runs one keychain job and awaits it with a time limit. A timeout, or an error
 * while reading or writing, sets m_memoryOnly, which is not reset, so later calls go straight to
 * the table.
 */
#include "keychain_credential_store.h"

#include "log.h"

#include <QCoroSignal>
#include <chrono>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Waits for job to finish; false when it did not answer in time.
QCoro::Task<bool> finished(QKeychain::Job *job, int timeoutMs)
{
    job->start();
    // The result is an empty optional when the time runs out before the signal arrives.
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    co_return done.has_value();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString &service, QObject *parent)
    : CredentialStore(parent)
    , m_service(service)
{ }

void KeychainCredentialStore::fallBackToMemory(const QString &reason)
{
    // Operations can overlap while they wait, so several may fail; only the first logs its reason.
    if (m_memoryOnly)
        return;
    m_memoryOnly = true;
    logLine(u"No keyring available (%1); the sign-in token is kept in memory for this run"_s.arg(reason));
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString &key)
{
    if (!m_memoryOnly) {
        auto *job = new QKeychain::ReadPasswordJob(m_service, this);
        job->setKey(key);
        // With the default timeout, an unresponsive keyring costs this call 3000 ms; reads begun
        // afterwards skip the job.
        if (!co_await finished(job, m_timeoutMs)) {
            fallBackToMemory(u"timed out"_s);
        } else if (job->error() == QKeychain::NoError) {
            // QtKeychain jobs delete themselves after finishing, so the result is read at once,
            // before control returns to the event loop.
            co_return job->textData();
        } else if (job->error() == QKeychain::EntryNotFound) {
            // A missing entry is a proper answer from a working keyring and must not cause the
            // fallback.
            co_return std::nullopt;
        } else {
            fallBackToMemory(job->errorString());
        }
    }
    const auto it = m_memory.constFind(key);
    if (it == m_memory.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<bool> KeychainCredentialStore::write(const QString &key, const QString &value)
{
    if (!m_memoryOnly) {
        auto *job = new QKeychain::WritePasswordJob(m_service, this);
        job->setKey(key);
        job->setTextData(value);
        if (!co_await finished(job, m_timeoutMs))
            fallBackToMemory(u"timed out"_s);
        else if (job->error() == QKeychain::NoError)
            co_return true;
        else
            fallBackToMemory(job->errorString());
    }
    // Reached when the keyring is out of use, including when it failed just now, so the value
    // being written is still kept for this run.
    m_memory.insert(key, value);
    co_return true;
}

QCoro::Task<bool> KeychainCredentialStore::remove(const QString &key)
{
    m_memory.remove(key);
    if (m_memoryOnly)
        co_return true;
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    if (!co_await finished(job, m_timeoutMs)) {
        fallBackToMemory(u"timed out"_s);
        co_return true;
    }
    // An entry that was not there counts as removed. Other errors are returned as false and,
    // unlike in read() and write(), do not switch to memory.
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

} // namespace quendra
