/*
 * Sends the current account's pending entries one after another from a single coroutine loop.
 * Kicks, resume(), an account change and the backoff timer all lead to _run(), which returns at
 * once while a loop is running, sending is paused or a backoff is counting. The loop reports
 * through landed and refused and relies on the listener to take the entry off the pending list
 * before the emit returns.
 */
#include "change_sender.h"

#include "change_journal.h"
#include "journal_requests.h"
#include "log.h"
#include "platform/clock.h"

#include <QCoroSignal>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra {

ChangeSender::ChangeSender(ChangeJournal *journal, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_backoff(Clock::instance().createTimer(this))
{
    connect(m_backoff, &Timer::timeout, this, [this] { _run(); });
}

void ChangeSender::setAccount(const QString &account)
{
    if (m_account == account)
        return;
    m_account = account;
    m_failures = 0;
    // Stopped before kick(), which does nothing while the timer runs; the new account does not sit
    // out the old one's backoff.
    m_backoff->stop();
    Q_EMIT stateChanged();
    kick();
}

void ChangeSender::kick()
{
    if (m_backoff->isActive())
        return;
    // Later, not inside the caller: a store records a change and goes on with its own work first.
    QTimer::singleShot(0, this, [this] { _run(); });
}

void ChangeSender::backendAnswered()
{
    if (!m_backoff->isActive())
        return;
    m_backoff->stop();
    kick();
}

QCoro::Task<> ChangeSender::pause()
{
    // Counted before the wait, so _run() starts nothing after the entry now on its way. Pauses
    // nest: two of them need two resume() calls before sending goes on.
    ++m_pauses;
    const QPointer<ChangeSender> self(this);
    while (self && isSending()) {
        auto idle = qCoro(this, &ChangeSender::_idle);
        co_await idle;
    }
}

void ChangeSender::resume()
{
    if (m_pauses > 0 && --m_pauses == 0)
        kick();
}

void ChangeSender::_setInFlight(const QString &key)
{
    m_inFlight = key;
    Q_EMIT stateChanged();
    if (key.isEmpty())
        Q_EMIT _idle();
}

std::optional<JournalEntry> ChangeSender::_next() const
{
    if (!m_journal || m_account.isEmpty())
        return std::nullopt;
    const QList<JournalEntry> pending = m_journal->pending(m_account);
    if (pending.isEmpty())
        return std::nullopt;
    return pending.first();
}

QCoro::Task<> ChangeSender::_run()
{
    if (m_running || m_pauses > 0 || m_backoff->isActive())
        co_return;
    m_running = true;
    const QPointer<ChangeSender> self(this);
    const QPointer<ChangeJournal> journal = m_journal;
    while (self && journal && m_pauses == 0) {
        const std::optional<JournalEntry> next = _next();
        if (!next)
            break;
        const QString account = m_account;
        _setInFlight(next->idempotencyKey);
        auto sending = sendJournalEntry(
            *next, [journal, account](qint64 id) { return journal ? journal->resolve(account, id) : id; });
        const SendOutcome outcome = co_await sending;
        if (!self || !journal)
            co_return;
        _setInFlight(QString());
        // The entry as it is now: a retry count or a rewritten body may have changed meanwhile.
        std::optional<JournalEntry> entry = journal->find(next->seq);
        if (!entry || entry->idempotencyKey != next->idempotencyKey)
            continue;
        if (outcome.kind == SendOutcome::Kind::parked || account != m_account)
            break;
        if (outcome.kind == SendOutcome::Kind::landed) {
            m_failures = 0;
            Q_EMIT landed(*entry, outcome.answer);
            continue;
        }
        if (outcome.kind == SendOutcome::Kind::refused) {
            m_failures = 0;
            Q_EMIT refused(*entry, outcome.status);
            continue;
        }
        // The stored count also tells the outbox to leave this body alone from now on, since the
        // backend may have seen it.
        ++entry->tries;
        journal->update(*entry);
        ++m_failures;
        // Failures 1, 2 and 3 wait 1000, 2000 and 4000 ms; the 7th would give 64000 and is held at
        // 60000. Capping the shift at 16 keeps the product from overflowing however long the
        // backend is away.
        const qint64 wait = std::min(kLastBackoffMs, kFirstBackoffMs << std::min(m_failures - 1, 16));
        m_backoff->start(wait);
        Q_EMIT stateChanged();
        break;
    }
    if (self)
        m_running = false;
}

} // namespace quendra
