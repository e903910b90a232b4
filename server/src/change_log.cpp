/*
 * Keeps a change counter on each account's users row and a limited history of deletions. next()
 * raises the counter in the caller's transaction and passes the number on through committed();
 * deleted() files a removed record under such a number and prunes old rows. Pruning raises
 * change_floor to the highest number it dropped, which position() reports so that a reader can
 * tell whether deletedAfter() is still complete for it.
 */
#include "change_log.h"

#include "database.h"

#include <QRandomGenerator>
#include <atomic>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// One setting for the whole process, atomic because threads may read it while it is set.
std::atomic<qint64> g_keptDeletions { ChangeLog::kDefaultKeptDeletions };

// Pruning reads past the kept ones; a large window is pruned now and then, which bounds it just
// as well.
constexpr int kPruneOneIn = 32;

} // namespace

// With change_seq at 41, both columns become 42.
QString ChangeLog::userFieldsChanged()
{
    // Both engines compute the right-hand sides from the row as it was.
    return u"user_seq = change_seq + 1, change_seq = change_seq + 1"_s;
}

// The number is the first of these columns. The pg_notify column is there for its effect: account
// 7 at 42 sends "7:42", the form ChangeListener parses.
QString ChangeLog::returningSeq(const Database &database)
{
    if (database.engine() != DatabaseLocation::Engine::postgresql)
        return u"change_seq"_s;
    // Delivered to every server's listener when the transaction commits, in commit order.
    return u"change_seq, pg_notify('"_s + QLatin1StringView(kChannel)
        + u"', CAST(id AS TEXT) || ':' || CAST(change_seq AS TEXT))"_s;
}

// Despite the name, next() calls this while its transaction may still be open.
void ChangeLog::committed(qint64 seq)
{
    m_db.changed(m_owner, seq);
}

qint64 ChangeLog::next()
{
    Rows query = m_db.run(
        u"UPDATE users SET change_seq = change_seq + 1 WHERE id = ? RETURNING "_s + returningSeq(m_db), { m_owner });
    if (!query.next())
        throw DatabaseError(u"The account %1 is gone"_s.arg(m_owner));
    const qint64 seq = query.value(0).toLongLong();
    query.finish();
    committed(seq);
    return seq;
}

void ChangeLog::deleted(Kind kind, qint64 id, qint64 seq)
{
    m_db.run(
        u"INSERT INTO deletions (owner, seq, kind, record_id) VALUES (?, ?, ?, ?)"_s, { m_owner, seq, int(kind), id });
    // Small windows are pruned on every deletion. Larger ones are pruned once in 32 on average, so
    // they run over by a few dozen rows between prunings.
    if (keptDeletions() < 1024 || QRandomGenerator::global()->bounded(kPruneOneIn) == 0)
        prune();
}

void ChangeLog::prune()
{
    // Skips the newest rows to be kept and lands on the first one too many. Keeping 3 of the
    // numbers 5 to 9 lands on 6: 5 and 6 go, 7 to 9 stay, and the floor becomes 6. Rows sharing
    // the number found go together.
    Rows oldest = m_db.run(u"SELECT seq FROM deletions WHERE owner = ? ORDER BY seq DESC LIMIT 1 OFFSET ?"_s,
        { m_owner, keptDeletions() });
    if (!oldest.next())
        return;
    const qint64 through = oldest.value(0).toLongLong();
    oldest.finish();
    m_db.run(u"DELETE FROM deletions WHERE owner = ? AND seq <= ?"_s, { m_owner, through });
    // A since below this could miss a deletion dropped now.
    m_db.run(u"UPDATE users SET change_floor = ? WHERE id = ? AND change_floor < ?"_s, { through, m_owner, through });
}

std::optional<ChangeLog::Position> ChangeLog::position()
{
    Rows query = m_db.run(u"SELECT change_seq, change_floor, user_seq FROM users WHERE id = ?"_s, { m_owner });
    if (!query.next())
        return std::nullopt;
    return Position { query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong() };
}

ChangeLog::Deletions ChangeLog::deletedAfter(qint64 seq)
{
    Rows query = m_db.run(
        u"SELECT kind, record_id FROM deletions WHERE owner = ? AND seq > ? ORDER BY seq"_s, { m_owner, seq });
    Deletions deletions;
    while (query.next()) {
        const qint64 id = query.value(1).toLongLong();
        switch (Kind(query.value(0).toInt())) {
        case Kind::task:
            deletions.tasks.append(id);
            break;
        case Kind::tmpl:
            deletions.templates.append(id);
            break;
        case Kind::rewardItem:
            deletions.rewardItems.append(id);
            break;
        }
    }
    return deletions;
}

void ChangeLog::setKeptDeletions(qint64 count)
{
    // Zero and negative counts become 1. Rows already stored are trimmed at the account's next
    // pruning.
    g_keptDeletions = std::max<qint64>(1, count);
}

qint64 ChangeLog::keptDeletions()
{
    return g_keptDeletions;
}

} // namespace quendra::server
