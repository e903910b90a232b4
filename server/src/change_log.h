#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quendra::server {

class Database;

/// An account's change numbers. Every write of account data takes the account's next number
/// in its transaction and stamps what it writes with it; deletions are kept as rows of their own
/// for a while. GET /sync/changes?since=N reads what carries a number above N, and the event
/// streams hear of each number once its transaction commits (on PostgreSQL through NOTIFY too,
/// so every server's streams do).
class ChangeLog
{
public:
    enum class Kind { task = 1, tmpl = 2, rewardItem = 3 };

    /// The NOTIFY channel; the payload is "USER:SEQ".
    static constexpr const char *kChannel = "quendra_changes";
    /// Deletions kept per account unless set otherwise.
    static constexpr qint64 kDefaultKeptDeletions = 10'000;

    ChangeLog(Database &database, qint64 owner)
        : m_db(database)
        , m_owner(owner)
    { }

    /// Inside a write transaction: the account's next number. Holds the account's row until the
    /// transaction ends, so the numbers commit in their order.
    qint64 next();
    /// Inside the transaction that took seq: the record went with it.
    void deleted(Kind kind, qint64 id, qint64 seq);

    /// For an UPDATE of the users row that changes the user's fields: assignments that take the
    /// next number along (append to SET).
    static QString userFieldsChanged();
    /// What such an UPDATE returns after its own columns: the new number (and, on PostgreSQL,
    /// the notice). Read it with committed().
    static QString returningSeq(const Database &database);
    /// Tells the database about the number an UPDATE with returningSeq gave.
    void committed(qint64 seq);

    struct Position
    {
        qint64 seq = 0;
        /// The lowest since still answerable from the deletions kept.
        qint64 floor = 0;
        /// The last change of the user's own fields.
        qint64 userSeq = 0;
    };
    /// Nothing for an account that is gone.
    std::optional<Position> position();

    struct Deletions
    {
        QList<qint64> tasks;
        QList<qint64> templates;
        QList<qint64> rewardItems;
    };
    Deletions deletedAfter(qint64 seq);

    /// How many deletions each account keeps (the newest); an answer from before the oldest
    /// kept one is a full one.
    static void setKeptDeletions(qint64 count);
    static qint64 keptDeletions();

private:
    void prune();

    Database &m_db;
    qint64 m_owner;
};

} // namespace quendra::server
