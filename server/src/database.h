#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace quendra::server {

/// A failure of the database itself (not of the client's input); answered with 500.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
};

/// One SQLite connection (WAL, busy timeout, foreign keys). Each worker thread owns one and uses it
/// only from that thread; statements are always prepared with bound values.
class Database
{
public:
    /// Opens the file, creating it (owner-only permissions) and its folder when missing.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// The calling worker thread's connection.
    static Database &current();
    /// Hands database (owned from now on) to the calling thread.
    static void setCurrent(Database *database);
    /// Closes the calling thread's connection, if it has one.
    static void closeCurrent();

    /// Prepares sql, binds values in order and runs it; throws DatabaseError on failure.
    QSqlQuery run(const QString &sql, const QVariantList &values = {});
    /// Like run, for statements that change rows: the number of rows changed.
    int change(const QString &sql, const QVariantList &values = {});

    QSqlDatabase &handle() { return m_db; }

private:
    QString m_connectionName;
    QSqlDatabase m_db;
};

/// A transaction; rolls back unless committed. Writes take the lock at once (BEGIN IMMEDIATE) so
/// concurrent writers wait on the busy timeout instead of failing on a lock upgrade; reads see one
/// consistent state of the file throughout.
class Transaction
{
public:
    enum class Kind { write, read };
    explicit Transaction(Database &database, Kind kind = Kind::write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

} // namespace quendra::server
