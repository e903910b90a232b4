/*
 * Keeps the journal's entries, its map from local to server ids and the local id counter in
 * memory, and mirrors them to an SQLite file. Queries are answered from memory, and each modifying
 * call changes memory first and the file second. When a write fails, m_unsaved is set: later calls
 * then leave the file alone, and a timer tries to write the whole state until that succeeds.
 * Entries stay in ascending seq order, which the loading and appending code both maintain.
 */
#include "change_journal.h"

#include "log.h"
#include "platform/clock.h"
#include "platform/private_files.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int kSchemaVersion = 1;
// How often a journal that could not be written tries again.
constexpr qint64 kSaveRetryMs = 5000;

// The number holds no newline, so cutting at the last one recovers both parts, whatever the
// account contains. Account ann with id 7 gives "ann", a newline and "7".
QString mapKey(const QString &account, qint64 localId)
{
    return account + u'\n' + QString::number(localId);
}

QString idsText(const QList<qint64> &ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

// Skipping empty parts makes an empty text an empty list instead of a list holding one 0.
QList<qint64> idsFrom(const QString &text)
{
    QList<qint64> ids;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        ids.append(part.toLongLong());
    return ids;
}

} // namespace

// Qt keeps database connections in a process-wide table by name; a unique name stops two journals
// from replacing each other's connection.
ChangeJournal::ChangeJournal(QObject *parent)
    : QObject(parent)
    , m_connection(u"journal-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

ChangeJournal::~ChangeJournal()
{
    if (QSqlDatabase::contains(m_connection)) {
        // The temporary handle is gone at the end of this statement, so removeDatabase does not
        // find the connection still in use.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// Binds the values to the question marks in order. The false argument keeps Qt from opening a
// closed connection by itself, so a statement on one fails here and is reported to the caller.
bool ChangeJournal::_exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(sql)) {
        logLine(u"Change journal error: "_s + query.lastError().text());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    logLine(u"Change journal error: "_s + query.lastError().text());
    return false;
}

bool ChangeJournal::_openDatabase()
{
    if (m_open)
        return true;
    // It holds the user's unsent changes: readable by its owner only, from its first byte.
    const bool inMemory = m_path == u":memory:"_s;
    if (!inMemory && (!makePrivateDir(QFileInfo(m_path).absolutePath()) || !makePrivateFile(m_path)))
        return false;
    // A retry after a failed attempt finds the connection already registered and uses it again.
    QSqlDatabase db = QSqlDatabase::contains(m_connection) ? QSqlDatabase::database(m_connection, false)
                                                           : QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        logLine(u"Change journal error: "_s + db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    // WAL with NORMAL sync: a commit survives the app being killed without waiting for the disk.
    query.exec(u"PRAGMA journal_mode = WAL"_s);
    query.exec(u"PRAGMA synchronous = NORMAL"_s);
    query.exec(u"PRAGMA busy_timeout = 3000"_s);
    // SQLite reports 0 for a file whose version was never set, which leads to the table creation
    // below.
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next()) {
        db.close();
        return false;
    }
    const int version = query.value(0).toInt();
    // A file with a higher version is closed untouched. The journal then goes on in memory, as
    // after any other failure to open.
    if (version > kSchemaVersion) {
        logLine(u"Change journal error: the file was written by a newer version"_s);
        db.close();
        return false;
    }
    if (version < 1) {
        // The tables and the version number are committed together, so a file marked as version 1
        // has its tables. An interruption before the commit leaves version 0, and the next attempt
        // starts over.
        db.transaction();
        const bool made = _exec(u"CREATE TABLE IF NOT EXISTS entries (seq INTEGER PRIMARY KEY, account TEXT NOT NULL, "
                                u"op TEXT NOT NULL, target INTEGER, body BLOB, before BLOB, local_ids TEXT, "
                                u"grp INTEGER NOT NULL DEFAULT 0, idem_key TEXT NOT NULL, created_ms INTEGER NOT NULL, "
                                u"tries INTEGER NOT NULL DEFAULT 0, state INTEGER NOT NULL DEFAULT 0, error TEXT, "
                                u"summary TEXT)"_s)
            && _exec(u"CREATE TABLE IF NOT EXISTS id_map (account TEXT NOT NULL, local_id INTEGER NOT NULL, "
                     u"server_id INTEGER NOT NULL, PRIMARY KEY (account, local_id))"_s)
            && _exec(u"CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER)"_s)
            && _exec(u"PRAGMA user_version = 1"_s);
        if (!made) {
            db.rollback();
            db.close();
            return false;
        }
        db.commit();
    }
    m_open = true;
    return true;
}

// A false result does not disable the journal: changes are still accepted in memory and the retry
// timer is running.
bool ChangeJournal::open(const QString &path)
{
    m_path = path;
    if (!_openDatabase() || !_load()) {
        _markUnsaved();
        return false;
    }
    return true;
}

// Merges the file into whatever memory already holds. If the entries cannot be queried, it returns
// before touching memory and m_loaded stays false, so the next retry reads again.
bool ChangeJournal::_load()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT seq, account, op, target, body, before, local_ids, grp, idem_key, created_ms, tries, "
                    u"state, error, summary FROM entries ORDER BY seq"_s))
        return false;
    QList<JournalEntry> loaded;
    while (query.next()) {
        const std::optional<JournalOp> op = journalOpFromName(query.value(2).toString());
        if (!op) {
            logLine(u"Change journal: skipped an entry of an unknown kind"_s);
            continue;
        }
        JournalEntry e;
        e.seq = query.value(0).toLongLong();
        e.account = query.value(1).toString();
        e.op = *op;
        // NULL in the column means no target, which is kept apart from a target of 0.
        if (!query.value(3).isNull())
            e.target = query.value(3).toLongLong();
        e.body = query.value(4).toByteArray();
        e.before = query.value(5).toByteArray();
        e.localIds = idsFrom(query.value(6).toString());
        e.group = query.value(7).toLongLong();
        e.idempotencyKey = query.value(8).toString();
        e.createdMs = query.value(9).toLongLong();
        e.tries = query.value(10).toInt();
        // Brings the stored number into the range 0 to 2 before the cast; a 7 would be read as 2.
        e.state = JournalEntry::State(std::clamp(query.value(11).toInt(), 0, 2));
        e.error = query.value(12).toString();
        e.summary = query.value(13).toString();
        loaded.append(e);
    }
    if (query.exec(u"SELECT account, local_id, server_id FROM id_map"_s)) {
        while (query.next())
            m_idMap.insert(mapKey(query.value(0).toString(), query.value(1).toLongLong()), query.value(2).toLongLong());
    }
    // Taking the larger value keeps the counter from going back below ids already handed out in
    // this run.
    if (query.exec(u"SELECT value FROM meta WHERE key = 'next_local_id'"_s) && query.next())
        m_nextLocalId = std::max(m_nextLocalId, query.value(0).toLongLong());
    // Changes made while the file could not be read are newer than the ones it holds.
    QList<JournalEntry> madeMeanwhile = std::move(m_entries);
    m_entries = std::move(loaded);
    for (const JournalEntry &e : std::as_const(m_entries))
        m_nextSeq = std::max(m_nextSeq, e.seq + 1);
    // Entries from memory get new numbers after those of the file, since both may have used the
    // same ones and seq is the primary key. With m_nextSeq at 13, two such entries become 13 and
    // 14.
    for (JournalEntry &e : madeMeanwhile) {
        e.seq = m_nextSeq++;
        m_entries.append(e);
    }
    // Set before the save below. If that save fails, the retry must not load again, because it
    // would take the entries just loaded for new ones and add them twice.
    m_loaded = true;
    if (!madeMeanwhile.isEmpty()) {
        if (!_saveEverything())
            return false;
        for (const QString &account : accounts())
            Q_EMIT changed(account);
    }
    return true;
}

// May be called for every failure: the timer is created once, started only when idle, and the
// signal is sent only on the change from saved to unsaved.
void ChangeJournal::_markUnsaved()
{
    const bool first = !m_unsaved;
    m_unsaved = true;
    if (!m_retry) {
        m_retry = Clock::instance().createTimer(this);
        m_retry->setSingleShot(false);
        connect(m_retry, &Timer::timeout, this, &ChangeJournal::_retrySave);
    }
    if (!m_retry->isActive())
        m_retry->start(kSaveRetryMs);
    if (first)
        Q_EMIT storageFailed(QFileInfo(m_path).absolutePath());
}

void ChangeJournal::_retrySave()
{
    // The order matters: the file must be open before it is read, and read before it is
    // overwritten, or the entries it holds would be lost. If a step fails, the repeating timer
    // stays active and the next tick starts from here.
    if (m_path.isEmpty() || !_openDatabase() || (!m_loaded && !_load()) || !_saveEverything())
        return;
    m_unsaved = false;
    m_retry->stop();
    logLine(u"Change journal: saved the changes kept in memory"_s);
    Q_EMIT storageRecovered();
}

// Writes the whole in-memory state over the file's: after a failure nobody knows which of the
// last writes reached it.
bool ChangeJournal::_saveEverything()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return false;
    // Deleting and rewriting share one transaction, so the file holds either the old rows or the
    // complete new state.
    bool ok = _exec(u"DELETE FROM entries"_s) && _exec(u"DELETE FROM id_map"_s);
    for (auto it = m_idMap.cbegin(); ok && it != m_idMap.cend(); ++it) {
        const qsizetype cut = it.key().lastIndexOf(u'\n');
        ok = _exec(u"INSERT INTO id_map (account, local_id, server_id) VALUES (?, ?, ?)"_s,
            { it.key().left(cut), it.key().mid(cut + 1).toLongLong(), it.value() });
    }
    ok = ok
        && _exec(u"INSERT INTO meta (key, value) VALUES ('next_local_id', ?) ON CONFLICT(key) DO UPDATE SET value = "
                 u"excluded.value"_s,
            { m_nextLocalId });
    ok = ok && _write(m_entries);
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

// Replaces rows by seq, so it serves new and changed entries alike. It opens no transaction; a
// caller that writes several entries as a unit has to do so.
bool ChangeJournal::_write(const QList<JournalEntry> &entries)
{
    for (const JournalEntry &e : entries) {
        // An absent target is bound as a typed null, which _load reads back as no target.
        const bool ok
            = _exec(u"INSERT OR REPLACE INTO entries (seq, account, op, target, body, before, local_ids, grp, "
                    u"idem_key, created_ms, tries, state, error, summary) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                { e.seq, e.account, journalOpName(e.op),
                    e.target ? QVariant(*e.target) : QVariant(QMetaType::fromType<qint64>()), e.body, e.before,
                    idsText(e.localIds), e.group, e.idempotencyKey, e.createdMs, e.tries, int(e.state), e.error,
                    e.summary });
        if (!ok)
            return false;
    }
    return true;
}

// Works on its own copy and returns it, so the caller learns the seq, key and time given to each
// entry. A key or time that is already set is kept.
QList<JournalEntry> ChangeJournal::append(QList<JournalEntry> entries)
{
    const qint64 now = Clock::instance().now().msecsSinceEpoch();
    for (JournalEntry &e : entries) {
        e.seq = m_nextSeq++;
        if (e.idempotencyKey.isEmpty())
            e.idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (e.createdMs == 0)
            e.createdMs = now;
    }
    // Memory comes first: if the write below fails, the entries are still here for the retry to
    // save.
    m_entries.append(entries);
    if (!m_unsaved) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        // The entries of one call reach the file together or not at all. A database that never
        // opened fails at m_open and takes the same path as a write error.
        const bool ok = m_open && db.transaction() && _write(entries) && db.commit();
        if (!ok) {
            if (m_open)
                db.rollback();
            _markUnsaved();
        }
    }
    // Signals once per account and only after all entries are in: three entries for two accounts
    // send two signals.
    QStringList accounts;
    for (const JournalEntry &e : std::as_const(entries)) {
        if (!accounts.contains(e.account))
            accounts.append(e.account);
    }
    for (const QString &account : std::as_const(accounts))
        Q_EMIT changed(account);
    return entries;
}

// Replaces the entry with the same seq as a whole. An unknown seq changes nothing and sends no
// signal.
void ChangeJournal::update(const JournalEntry &entry)
{
    for (JournalEntry &e : m_entries) {
        if (e.seq != entry.seq)
            continue;
        e = entry;
        if (!m_unsaved && !_write({ e }))
            _markUnsaved();
        Q_EMIT changed(e.account);
        return;
    }
}

void ChangeJournal::remove(qint64 seq)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).seq != seq)
            continue;
        // Copied because the entry is gone by the time the signal needs its account.
        const QString account = m_entries.at(i).account;
        m_entries.removeAt(i);
        if (!m_unsaved && !_exec(u"DELETE FROM entries WHERE seq = ?"_s, { seq }))
            _markUnsaved();
        Q_EMIT changed(account);
        return;
    }
}

// Entries in another state stay even when their seq is lower. With 3 confirmed, 4 pending and 5
// confirmed, a limit of 4 removes only 3. The SQL repeats the same three conditions so that file
// and memory agree.
void ChangeJournal::removeConfirmedUpTo(const QString &account, qint64 seq)
{
    const qsizetype removed = m_entries.removeIf([&](const JournalEntry &e) {
        return e.account == account && e.state == JournalEntry::State::confirmed && e.seq <= seq;
    });
    if (removed == 0)
        return;
    if (!m_unsaved
        && !_exec(u"DELETE FROM entries WHERE account = ? AND state = ? AND seq <= ?"_s,
            { account, int(JournalEntry::State::confirmed), seq }))
        _markUnsaved();
    Q_EMIT changed(account);
}

QList<JournalEntry> ChangeJournal::entries(const QString &account) const
{
    QList<JournalEntry> out;
    for (const JournalEntry &e : m_entries) {
        if (e.account == account)
            out.append(e);
    }
    return out;
}

// The result is oldest first, because m_entries is kept in seq order.
QList<JournalEntry> ChangeJournal::pending(const QString &account) const
{
    QList<JournalEntry> out;
    for (const JournalEntry &e : m_entries) {
        if (e.account == account && e.state == JournalEntry::State::pending)
            out.append(e);
    }
    return out;
}

std::optional<JournalEntry> ChangeJournal::find(qint64 seq) const
{
    for (const JournalEntry &e : m_entries) {
        if (e.seq == seq)
            return e;
    }
    return std::nullopt;
}

QStringList ChangeJournal::accounts() const
{
    QStringList out;
    for (const JournalEntry &e : m_entries) {
        if (!out.contains(e.account))
            out.append(e.account);
    }
    return out;
}

qint64 ChangeJournal::newLocalId()
{
    // The counter is stored after the increment: handing out 41 saves 42, so a restart does not
    // give 41 again. Accounts share this one counter.
    const qint64 id = m_nextLocalId++;
    if (!m_unsaved
        && !_exec(u"INSERT INTO meta (key, value) VALUES ('next_local_id', ?) ON CONFLICT(key) DO UPDATE SET value = "
                  u"excluded.value"_s,
            { m_nextLocalId }))
        _markUnsaved();
    return id;
}

void ChangeJournal::mapId(const QString &account, qint64 localId, qint64 serverId)
{
    m_idMap.insert(mapKey(account, localId), serverId);
    if (!m_unsaved
        && !_exec(u"INSERT OR REPLACE INTO id_map (account, local_id, server_id) VALUES (?, ?, ?)"_s,
            { account, localId, serverId }))
        _markUnsaved();
}

// A local id without a known server id comes back unchanged, so the result alone does not show
// whether it was mapped; isMapped does.
qint64 ChangeJournal::resolve(const QString &account, qint64 id) const
{
    if (!isLocalId(id))
        return id;
    return m_idMap.value(mapKey(account, id), id);
}

bool ChangeJournal::isMapped(const QString &account, qint64 id) const
{
    return m_idMap.contains(mapKey(account, id));
}

} // namespace quendra
