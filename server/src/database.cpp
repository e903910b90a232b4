/*
 * Opens a SQLite file through Qt and runs prepared statements with bound values on it, turning
 * failures into DatabaseError. A thread's connection sits in t_current, which setCurrent replaces
 * and owns and current() hands out. A Transaction begins on construction and rolls back on
 * destruction unless commit() got through, so an exception in between undoes its work.
 */
#include "database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// A plain pointer, not deleted when the thread ends: closeCurrent() has to do that.
thread_local Database *t_current = nullptr;
// Qt's connection names are process-wide, and adding a name twice replaces the first connection;
// the counter keeps them apart.
std::atomic<int> g_connectionCounter { 0 };

// The database holds password and token hashes: only its owner may read it. SQLite gives the
// -wal and -shm files the same permissions.
void createPrivately(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    QDir().mkpath(info.absolutePath());
    // O_EXCL leaves alone a file that appeared since the check. A failure here is not reported;
    // opening the database below tells.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

Database::Database(const QString &path)
    : m_connectionName(u"quendra-"_s + QString::number(g_connectionCounter.fetch_add(1)))
{
    createPrivately(path);
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        throw DatabaseError(u"Cannot open the database "_s + path + u": "_s + m_db.lastError().text());
    // These settings belong to the connection, not the file, so each new one needs them.
    run(u"PRAGMA busy_timeout = 5000"_s);
    run(u"PRAGMA foreign_keys = ON"_s);
    run(u"PRAGMA synchronous = NORMAL"_s);
}

Database::~Database()
{
    m_db.close();
    // Qt wants no handle left on a connection when it is removed by name.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

Database &Database::current()
{
    if (!t_current)
        throw DatabaseError(u"No database connection on this thread"_s);
    return *t_current;
}

void Database::setCurrent(Database *database)
{
    delete t_current;
    t_current = database;
}

void Database::closeCurrent()
{
    setCurrent(nullptr);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(u"Cannot prepare a statement: "_s + query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(u"A statement failed: "_s + query.lastError().text());
    return query;
}

int Database::change(const QString &sql, const QVariantList &values)
{
    return run(sql, values).numRowsAffected();
}

Transaction::Transaction(Database &database, Kind kind)
    : m_db(database)
{
    // If this throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
    // never began.
    m_db.run(kind == Kind::write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.run(u"ROLLBACK"_s);
    } catch (const DatabaseError &) {
        // Nothing more to undo: SQLite already rolled back after the failed statement.
    }
}

void Transaction::commit()
{
    m_db.run(u"COMMIT"_s);
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    m_open = false;
}

} // namespace quendra::server
