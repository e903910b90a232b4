#include "schema.h"

#include "database.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// Step n takes the schema from version n to n + 1. Append steps; never edit a released one. The
// words in braces are the dialect's (SqlDialect::ddl); for SQLite they give the text that
// builds before PostgreSQL support wrote.
const QList<QStringList> &steps()
{
    static const QList<QStringList> all = {
        {
            u"CREATE TABLE users ("
            "id {id},"
            "name TEXT NOT NULL UNIQUE,"
            "password_hash TEXT NOT NULL,"
            "description TEXT,"
            "create_time TEXT NOT NULL,"
            "focus_item_id {int64} NOT NULL DEFAULT -1,"
            "last_focus_time TEXT NOT NULL,"
            "points {int64} NOT NULL DEFAULT 0,"
            "tips TEXT NOT NULL DEFAULT '[]')"_s,
            // Only a hash of each token is kept: a copy of the database signs nobody in.
            u"CREATE TABLE sessions ("
            "token_hash {bytes} PRIMARY KEY,"
            "user_id {int64} NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "create_time TEXT NOT NULL){without rowid}"_s,
            // A task is kept whole as its JSON text; the columns are what the queries need.
            u"CREATE TABLE tasks ("
            "id {id},"
            "owner {int64} NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "idx INTEGER,"
            "complete_day INTEGER,"
            "body TEXT NOT NULL)"_s,
            u"CREATE INDEX tasks_by_owner_day ON tasks(owner, complete_day)"_s,
            u"CREATE TABLE templates ("
            "id {id},"
            "owner {int64} NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "idx INTEGER,"
            "body TEXT NOT NULL)"_s,
            u"CREATE INDEX templates_by_owner ON templates(owner)"_s,
            u"CREATE TABLE reward_items ("
            "id {id},"
            "owner {int64} NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "name TEXT,"
            "level INTEGER)"_s,
            u"CREATE INDEX reward_items_by_owner ON reward_items(owner)"_s,
            u"CREATE TABLE reward_pools ("
            "id {id},"
            "owner {int64} NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,"
            "rewards TEXT NOT NULL)"_s,
        },
        {
            // Sessions expire after a while without use; times in seconds since the epoch.
            u"ALTER TABLE sessions ADD COLUMN last_used {int64} NOT NULL DEFAULT 0"_s,
            u"UPDATE sessions SET last_used = COALESCE({epoch of create_time}, 0)"_s,
            u"CREATE INDEX sessions_by_last_used ON sessions(last_used)"_s,
            // Failed sign-ins per "name:…" and "address:…".
            u"CREATE TABLE sign_in_failures ("
            "subject TEXT PRIMARY KEY,"
            "failures INTEGER NOT NULL,"
            "last_failure {int64} NOT NULL){without rowid}"_s,
        },
        {
            // The first answer to a write that carried an Idempotency-Key, per scope ("user:ID",
            // or "name:NAME" for a registration) and key, so a retry gets it again instead of
            // making the change twice. The body is zlib-compressed; request_digest is SHA-256 of
            // the method, target and body. A rowid table: the bodies may be large.
            u"CREATE TABLE idempotency_keys ("
            "scope TEXT NOT NULL,"
            "request_key TEXT NOT NULL,"
            "request_digest {bytes} NOT NULL,"
            "status INTEGER NOT NULL,"
            "content_type TEXT NOT NULL,"
            "body {bytes} NOT NULL,"
            "created {int64} NOT NULL,"
            "PRIMARY KEY (scope, request_key))"_s,
            u"CREATE INDEX idempotency_keys_by_created ON idempotency_keys(created)"_s,
        },
        {
            // Every change of an account takes the account's next change_seq in its transaction
            // and stamps the rows it writes with it; GET /sync/changes?since=N reads what is newer.
            // change_floor: the lowest N still answerable from the deletions kept; user_seq: the
            // last change of the user's own fields.
            u"ALTER TABLE users ADD COLUMN change_seq {int64} NOT NULL DEFAULT 0"_s,
            u"ALTER TABLE users ADD COLUMN change_floor {int64} NOT NULL DEFAULT 0"_s,
            u"ALTER TABLE users ADD COLUMN user_seq {int64} NOT NULL DEFAULT 0"_s,
            u"ALTER TABLE tasks ADD COLUMN seq {int64} NOT NULL DEFAULT 0"_s,
            u"CREATE INDEX tasks_by_owner_seq ON tasks(owner, seq)"_s,
            u"ALTER TABLE templates ADD COLUMN seq {int64} NOT NULL DEFAULT 0"_s,
            u"CREATE INDEX templates_by_owner_seq ON templates(owner, seq)"_s,
            u"ALTER TABLE reward_items ADD COLUMN seq {int64} NOT NULL DEFAULT 0"_s,
            u"CREATE INDEX reward_items_by_owner_seq ON reward_items(owner, seq)"_s,
            u"ALTER TABLE reward_pools ADD COLUMN seq {int64} NOT NULL DEFAULT 0"_s,
            // Deleted records (kind 1 task, 2 template, 3 reward item), the newest few per account.
            u"CREATE TABLE deletions ("
            "owner {int64} NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "seq {int64} NOT NULL,"
            "kind INTEGER NOT NULL,"
            "record_id {int64} NOT NULL,"
            "PRIMARY KEY (owner, seq, kind, record_id)){without rowid}"_s,
        },
    };
    return all;
}

bool isSqlite(Database &db)
{
    return db.engine() == DatabaseLocation::Engine::sqlite;
}

// The version written so far. The first time, the table is made: with the version a SQLite file
// kept in PRAGMA user_version, or 0 for a new database.
int storedVersion(Database &db)
{
    if (db.hasTable(u"schema_version"_s)) {
        Rows query = db.run(u"SELECT version FROM schema_version"_s);
        if (!query.next())
            throw DatabaseError(u"The table schema_version is empty"_s);
        return query.value(0).toInt();
    }
    int version = 0;
    if (isSqlite(db)) {
        Rows query = db.run(u"PRAGMA user_version"_s);
        version = query.next() ? query.value(0).toInt() : 0;
    }
    db.run(u"CREATE TABLE schema_version (version INTEGER NOT NULL)"_s);
    db.run(u"INSERT INTO schema_version (version) VALUES (?)"_s, { version });
    return version;
}

void writeVersion(Database &db, int version)
{
    db.run(u"UPDATE schema_version SET version = ?"_s, { version });
    // Builds that know only the pragma must still see that the file is newer than they are.
    // PRAGMA takes no bound values; the number is ours.
    if (isSqlite(db))
        db.run(u"PRAGMA user_version = "_s + QString::number(version));
}

} // namespace

void migrate(Database &db)
{
    static_assert(kSchemaVersion >= 1);
    Q_ASSERT(steps().size() == kSchemaVersion);
    if (isSqlite(db))
        db.run(u"PRAGMA journal_mode = WAL"_s);

    for (;;) {
        Transaction transaction(db);
        // Another server may be migrating the same database: the lock (SQLite's: the immediate
        // write lock) makes it wait, and the version read after it is final.
        if (!db.dialect().lockSchema.isEmpty())
            db.run(db.dialect().lockSchema);
        const int version = storedVersion(db);
        if (version > kSchemaVersion)
            throw DatabaseError(
                u"The database has schema version %1; this server knows up to %2"_s.arg(version).arg(kSchemaVersion));
        if (version == kSchemaVersion) {
            transaction.commit();
            return;
        }
        for (const QString &statement : steps().at(version))
            db.run(db.dialect().ddl(statement));
        writeVersion(db, version + 1);
        transaction.commit();
    }
}

} // namespace quendra::server
