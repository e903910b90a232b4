#pragma once

#include "journal_entry.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace quendra {

class Timer;

/// The durable list of the user's changes that the backend has not confirmed yet, for every
/// account that used this profile, in a SQLite file of its own (0600). Every change is written
/// here before a screen shows it. When the file cannot be written (a read-only or full folder)
/// the entries are kept in memory, storageFailed says so, and they are written as soon as the
/// folder takes them again.
class ChangeJournal : public QObject
{
    Q_OBJECT
public:
    explicit ChangeJournal(QObject *parent = nullptr);
    ~ChangeJournal() override;

    /// Opens (or creates) the file and loads its entries. False when it cannot be used; the
    /// journal then works in memory and keeps trying.
    bool open(const QString &path);
    QString path() const { return m_path; }
    /// Whether everything is on disk.
    bool isSaved() const { return !m_unsaved; }

    /// Adds entries at the end, all or none on disk: gives each its seq, a fresh
    /// Idempotency-Key and the time. Returns them as stored.
    QList<JournalEntry> append(QList<JournalEntry> entries);
    /// Stores an entry's new tries, state, error or body.
    void update(const JournalEntry &entry);
    void remove(qint64 seq);
    /// Forgets the account's confirmed entries up to seq (the cache holds their effect now).
    void removeConfirmedUpTo(const QString &account, qint64 seq);

    /// The account's entries in order, every state.
    QList<JournalEntry> entries(const QString &account) const;
    QList<JournalEntry> pending(const QString &account) const;
    std::optional<JournalEntry> find(qint64 seq) const;
    /// Accounts with entries, for the log at start.
    QStringList accounts() const;

    /// A new id for a record made here (see isLocalId).
    qint64 newLocalId();
    /// The server's id for a local one arrived.
    void mapId(const QString &account, qint64 localId, qint64 serverId);
    /// The server's id for id when it is a mapped local id; id itself otherwise.
    qint64 resolve(const QString &account, qint64 id) const;
    bool isMapped(const QString &account, qint64 id) const;

Q_SIGNALS:
    /// Entries of the account were added, changed or removed.
    void changed(const QString &account);
    /// The file could not be written; folder is where it lives.
    void storageFailed(const QString &folder);
    void storageRecovered();

private:
    bool _openDatabase();
    bool _load();
    bool _write(const QList<JournalEntry> &entries);
    bool _exec(const QString &sql, const QVariantList &values = {});
    void _markUnsaved();
    void _retrySave();
    bool _saveEverything();

    QString m_path;
    QString m_connection;
    bool m_open = false;
    bool m_loaded = false;
    bool m_unsaved = false;
    QList<JournalEntry> m_entries;
    QHash<QString, qint64> m_idMap; // "account\nlocal" → server id
    qint64 m_nextSeq = 1;
    qint64 m_nextLocalId = kFirstLocalId;
    Timer *m_retry = nullptr;
};

} // namespace quendra
