#pragma once

#include "change_journal.h"
#include "journal_entry.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace quendra {

class Timer;

/// Hands the signed-in account's changes to the backend one at a time, first in first out. A
/// change that gets no answer, a time-out, 5xx or 429 is tried again after 1 s, 2 s, 4 s … up to
/// 60 s, and at once when the backend answers anything again; the ones behind it wait. Another
/// account's changes wait for that account to sign in again.
class ChangeSender : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kFirstBackoffMs = 1000;
    static constexpr qint64 kLastBackoffMs = 60'000;

    explicit ChangeSender(ChangeJournal *journal, QObject *parent = nullptr);

    /// Whose changes go out now; empty while nobody is signed in.
    void setAccount(const QString &account);
    QString account() const { return m_account; }

    /// Sends what waits, unless it waits out a backoff.
    void kick();
    /// The backend answered again: what waits goes now.
    void backendAnswered();

    /// One entry is on its way.
    bool isSending() const { return !m_inFlight.isEmpty(); }
    QString inFlightKey() const { return m_inFlight; }
    /// The last attempt got no answer (or a busy one) and the next waits for its backoff.
    bool isBackingOff() const { return m_failures > 0; }

    /// Waits until no entry is on its way and holds the next back until resume() (a snapshot
    /// fetched meanwhile then shows exactly the changes the backend had).
    QCoro::Task<> pause();
    void resume();

Q_SIGNALS:
    void landed(const quendra::JournalEntry &entry, const QByteArray &answer);
    void refused(const quendra::JournalEntry &entry, int status);
    void stateChanged();
    void _idle();

private:
    QCoro::Task<> _run();
    void _setInFlight(const QString &key);
    std::optional<JournalEntry> _next() const;

    QPointer<ChangeJournal> m_journal;
    QString m_account;
    QString m_inFlight; // idempotency key of the entry on its way
    Timer *m_backoff;
    int m_failures = 0;
    int m_pauses = 0;
    bool m_running = false;
};

} // namespace quendra
