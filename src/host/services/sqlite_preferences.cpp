/*
 * Serves preferences from a hash in memory, backed by an SQLite table. load() fills the hash once;
 * setValue() and remove() change it first and then queue the matching SQL. All database work runs
 * as jobs on m_worker, because a Qt SQL connection may only be used on the thread that opened it.
 * Jobs capture copies of the connection name and path, and the destructor queues the closing of
 * the connection last.
 */
#include "sqlite_preferences.h"

#include "log.h"
#include "platform/private_files.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int kSchemaVersion = 1;

bool exec(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    logLine(u"Preference store error: "_s + query.lastError().text());
    return false;
}

// One migration step per version, each in its own transaction.
bool migrate(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!exec(query, u"PRAGMA user_version"_s) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    // A new file reports version 0, so this step runs and sets 1; the next open reads 1 and skips
    // it.
    if (version < 1) {
        db.transaction();
        // The value column has no declared type, so SQLite stores each value as it was bound,
        // without converting it.
        if (!exec(query, u"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value)"_s)
            || !exec(query, u"PRAGMA user_version = 1"_s)) {
            // Table and version change together, so a failure leaves the version at 0 and the step
            // can run again.
            db.rollback();
            return false;
        }
        db.commit();
    }
    return version <= kSchemaVersion;
}

QSqlDatabase openDatabase(const QString &connection, const QString &path)
{
    // The first job to get here opens the connection and later jobs reuse it by name.
    if (QSqlDatabase::contains(connection))
        return QSqlDatabase::database(connection);
    // The cache under "todo_data" holds the user's tasks and profile.
    makePrivateDir(QFileInfo(path).absolutePath());
    // Has to come before open(), which would create a missing file with default permissions.
    makePrivateFile(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        logLine(u"Preference store error: "_s + db.lastError().text());
        return db;
    }
    QSqlQuery query(db);
    exec(query, u"PRAGMA journal_mode = WAL"_s);
    exec(query, u"PRAGMA synchronous = NORMAL"_s);
    // Waits up to 3000 ms for another connection's lock before a statement fails.
    exec(query, u"PRAGMA busy_timeout = 3000"_s);
    migrate(db);
    return db;
}

} // namespace

// Opens nothing yet: the first job does that. The random part of the connection name keeps two
// stores in one process apart.
SqlitePreferences::SqlitePreferences(const QString &databasePath, QObject *parent)
    : PreferencesService(parent)
    , m_path(databasePath)
    , m_connection(u"prefs-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

SqlitePreferences::~SqlitePreferences()
{
    // Queued after every write, on the thread that owns the connection.
    const QString connection = m_connection;
    // Waiting here keeps the members alive until the earlier jobs and this one are done.
    m_worker
        .run([connection] {
            // No connection exists if nothing was ever loaded or written.
            if (!QSqlDatabase::contains(connection))
                return;
            {
                // The inner block ends the temporary handle before removeDatabase(), which must
                // not run while one is in use. Passing false avoids reopening a closed connection.
                QSqlDatabase::database(connection, false).close();
            }
            QSqlDatabase::removeDatabase(connection);
        })
        .waitForFinished();
}

void SqlitePreferences::flush()
{
    // Jobs run in order, so once this empty one ends, every earlier write has ended too. It blocks
    // the caller.
    m_worker.run([] {}).waitForFinished();
}

QCoro::Task<> SqlitePreferences::load()
{
    if (m_loaded)
        co_return;
    const QString connection = m_connection;
    const QString path = m_path;
    // The job is bound to a local: GCC 12 destroys a capturing lambda inside co_await twice.
    auto loaded = m_worker.run([connection, path] {
        QHash<QString, QVariant> values;
        QSqlDatabase db = openDatabase(connection, path);
        if (!db.isOpen())
            return values;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!exec(query, u"SELECT key, value FROM kv"_s))
            return values;
        while (query.next())
            values.insert(query.value(0).toString(), query.value(1));
        return values;
    });
    // Replaces the whole hash, so await load() before the first setValue() or remove().
    m_values = co_await loaded;
    m_loaded = true;
}

std::optional<QVariant> SqlitePreferences::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<bool> SqlitePreferences::setValue(const QString &key, const QVariant &value)
{
    // Bools are kept as integers, which is how SQLite stores them anyway.
    const QVariant stored = value.typeId() == QMetaType::Bool ? QVariant(qint64(value.toBool())) : value;
    // Updated before the write is queued, so value() sees the change at once: after storing true
    // it returns the integer 1. A false result concerns the disk only; the hash keeps the new
    // value.
    m_values.insert(key, stored);
    const QString connection = m_connection;
    const QString path = m_path;
    auto written = m_worker.run([connection, path, key, stored] {
        QSqlDatabase db = openDatabase(connection, path);
        QSqlQuery query(db);
        query.prepare(
            u"INSERT INTO kv(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value"_s);
        query.addBindValue(key);
        query.addBindValue(stored);
        if (query.exec())
            return true;
        logLine(u"Preference store error: "_s + query.lastError().text());
        return false;
    });
    co_return co_await written;
}

QCoro::Task<bool> SqlitePreferences::remove(const QString &key)
{
    m_values.remove(key);
    const QString connection = m_connection;
    const QString path = m_path;
    auto removed = m_worker.run([connection, path, key] {
        QSqlDatabase db = openDatabase(connection, path);
        QSqlQuery query(db);
        query.prepare(u"DELETE FROM kv WHERE key = ?"_s);
        query.addBindValue(key);
        // Deleting a key that is not there also succeeds, with no rows changed.
        return query.exec();
    });
    co_return co_await removed;
}

} // namespace quendra
