#pragma once

#include "change_journal.h"
#include "journal_entry.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace quendra {

class ChangeSender;

/// Where the stores record every change the user makes: it is written to the journal before a
/// screen shows it, then sent in order by the sender. A refusal takes that change back (with the
/// changes that depend on it), tells who listens, and keeps it listed until the user tries it
/// again or drops it.
class ChangeOutbox : public QObject
{
    Q_OBJECT
public:
    explicit ChangeOutbox(ChangeJournal *journal, QObject *parent = nullptr);

    ChangeJournal *journal() const { return m_journal; }
    ChangeSender *sender() const { return m_sender; }

    /// The account changes are made for now (empty: nobody is signed in).
    void setAccount(const QString &account);
    QString account() const { return m_account; }

    /// Writes the changes for their account (the current one where an entry names none), all or
    /// none, and starts sending. False when there is no account to keep them for.
    bool record(QList<JournalEntry> entries);
    /// Writes an update of a record; while the last change waiting is an update of the same record
    /// that has not gone out yet, that one is brought up to date instead.
    bool recordUpdate(JournalEntry entry);

    qint64 newLocalId();
    /// The server's id of a record made here, once known; the id itself otherwise.
    qint64 resolve(qint64 id) const;
    /// The current account's changes not yet confirmed, in order.
    QList<JournalEntry> pending() const;
    /// The body of the newest waiting whole-record write of that record, if one waits.
    std::optional<QByteArray> latestBody(JournalOp op, std::optional<qint64> target) const;

    /// Refused changes of the current account, for the user to try again or drop.
    QList<JournalEntry> refusedEntries() const;
    /// Sends a refused change again (as a new change at the end of the queue).
    void retry(qint64 seq);
    /// Forgets a refused change for good.
    void discard(qint64 seq);

Q_SIGNALS:
    /// Changes were written and are shown from now on.
    void recorded(const QList<quendra::JournalEntry> &entries);
    /// The backend has it (answer: its reply). Ids it gave are already mapped.
    void landed(const quendra::JournalEntry &entry, const QByteArray &answer);
    /// These changes were refused and are no longer shown; status is the backend's answer to the
    /// first (0 when they were refused for depending on it).
    void rolledBack(const QList<quendra::JournalEntry> &entries, int status);
    /// A refused change was put back in the queue: what the screens show must be built again.
    void reinstated();
    /// Something about the current account's queue changed (counts, sending, refusals).
    void queueChanged();

private:
    void _onLanded(const JournalEntry &entry, const QByteArray &answer);
    void _onRefused(const JournalEntry &entry, int status);
    void _mapCreatedIds(const JournalEntry &entry, const QByteArray &answer);

    QPointer<ChangeJournal> m_journal;
    ChangeSender *m_sender;
    QString m_account;
};

} // namespace quendra
