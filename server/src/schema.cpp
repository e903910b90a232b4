#include "schema.h"

#include "database.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// Step n takes the schema from version n to n + 1. Append steps; never edit a released one.
const QList<QStringList> &steps()
{
    static const QList<QStringList> all = {
        {
            u"CREATE TABLE users ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "name TEXT NOT NULL UNIQUE,"
            "password_hash TEXT NOT NULL,"
            "description TEXT,"
            "create_time TEXT NOT NULL,"
            "focus_item_id INTEGER NOT NULL DEFAULT -1,"
            "last_focus_time TEXT NOT NULL,"
            "points INTEGER NOT NULL DEFAULT 0,"
            "tips TEXT NOT NULL DEFAULT '[]')"_s,
            // Only a hash of each token is kept: a copy of the file signs nobody in.
            u"CREATE TABLE sessions ("
            "token_hash BLOB PRIMARY KEY,"
            "user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "create_time TEXT NOT NULL) WITHOUT ROWID"_s,
            // A task is kept whole as its JSON text; the columns are what the queries need.
            u"CREATE TABLE tasks ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "idx INTEGER,"
            "complete_day INTEGER,"
            "body TEXT NOT NULL)"_s,
            u"CREATE INDEX tasks_by_owner_day ON tasks(owner, complete_day)"_s,
            u"CREATE TABLE templates ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "idx INTEGER,"
            "body TEXT NOT NULL)"_s,
            u"CREATE INDEX templates_by_owner ON templates(owner)"_s,
            u"CREATE TABLE reward_items ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "name TEXT,"
            "level INTEGER)"_s,
            u"CREATE INDEX reward_items_by_owner ON reward_items(owner)"_s,
            u"CREATE TABLE reward_pools ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT,"
            "owner INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,"
            "rewards TEXT NOT NULL)"_s,
        },
        {
            // Sessions expire after a while without use; times in seconds since the epoch.
            u"ALTER TABLE sessions ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0"_s,
            u"UPDATE sessions SET last_used = COALESCE(CAST(strftime('%s', create_time) AS INTEGER), 0)"_s,
            u"CREATE INDEX sessions_by_last_used ON sessions(last_used)"_s,
            // Failed sign-ins per "name:…" and "address:…".
            u"CREATE TABLE sign_in_failures ("
            "subject TEXT PRIMARY KEY,"
            "failures INTEGER NOT NULL,"
            "last_failure INTEGER NOT NULL) WITHOUT ROWID"_s,
        },
    };
    return all;
}

int userVersion(Database &db)
{
    QSqlQuery query = db.run(u"PRAGMA user_version"_s);
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

void migrate(Database &db)
{
    static_assert(kSchemaVersion >= 1);
    Q_ASSERT(steps().size() == kSchemaVersion);
    db.run(u"PRAGMA journal_mode = WAL"_s);

    int version = userVersion(db);
    if (version > kSchemaVersion)
        throw DatabaseError(
            u"The database has schema version %1; this server knows up to %2"_s.arg(version).arg(kSchemaVersion));
    while (version < kSchemaVersion) {
        Transaction transaction(db);
        // Another process may have migrated meanwhile; the immediate lock makes this check final.
        if (userVersion(db) != version) {
            version = userVersion(db);
            continue;
        }
        for (const QString &statement : steps().at(version))
            db.run(statement);
        // PRAGMA takes no bound values; the number is ours.
        db.run(u"PRAGMA user_version = "_s + QString::number(version + 1));
        transaction.commit();
        ++version;
    }
}

} // namespace quendra::server
