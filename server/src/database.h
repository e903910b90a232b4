#pragma once

#include "database_location.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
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

/// The few places where the two engines' SQL differs. Everything else is written once, in what
/// both share: bound values, INSERT … RETURNING for new ids, INSERT … ON CONFLICT … DO UPDATE with
/// excluded for upserts, CAST, COALESCE.
struct SqlDialect
{
    /// Starts a transaction that writes. SQLite takes the write lock at once, so concurrent
    /// writers wait on the busy timeout instead of failing on a lock upgrade.
    QString beginWrite;
    /// Starts a transaction that only reads and sees one consistent state throughout.
    QString beginRead;
    /// Inside a write transaction: makes every other writer of one account (bound: the user id)
    /// wait until this transaction ends, so a check and the change it allows cannot interleave
    /// with another server's. Empty where the transaction's own lock already does that (SQLite).
    QString lockAccount;
    /// Inside a transaction: makes concurrent migrations of one database wait for each other.
    QString lockSchema;
    /// A row when the table (bound: its name) is where unqualified names find it.
    QString tableExists;
    /// Run on every new connection.
    QStringList connectionSetup;

    /// A table definition with the dialect's words for {id} (a generated 64-bit primary key),
    /// {int64}, {bytes}, {without rowid} and {epoch of create_time} (seconds since the epoch of
    /// that ISO-8601 text column).
    QString ddl(QString statement) const;

    static const SqlDialect &of(DatabaseLocation::Engine engine);

    /// The words ddl puts in.
    QString idColumn, int64Type, bytesType, withoutRowid, epochOfCreateTime;
};

/// A prepared statement and how often it ran.
struct Statement
{
    explicit Statement(const QSqlDatabase &db)
        : query(db)
    { }
    QSqlQuery query;
    quint64 runs = 0;
};

/// What a statement gave: its rows, read forward once, or the number of rows it changed. On
/// PostgreSQL it may come from the connection's kept statement (Database::run): read it before
/// the same text runs again, which takes the rows over.
class Rows
{
public:
    Rows(Rows &&) = default;
    Rows &operator=(Rows &&) = default;
    ~Rows();

    bool next() { return query().next(); }
    QVariant value(int column) { return query().value(column); }
    int numRowsAffected() { return query().numRowsAffected(); }
    /// Done with the rows (SQLite: ends the statement, so it holds no lock any longer).
    void finish() { query().finish(); }

private:
    friend class Database;
    Rows(std::shared_ptr<Statement> statement, bool kept)
        : m_statement(std::move(statement))
        , m_run(m_statement->runs)
        , m_kept(kept)
    { }
    QSqlQuery &query()
    {
        Q_ASSERT_X(m_statement->runs == m_run, "Rows", "the statement ran again before its rows were read");
        return m_statement->query;
    }

    std::shared_ptr<Statement> m_statement;
    quint64 m_run = 0;
    bool m_kept = false;
};

/// One connection to the database (a SQLite file in WAL mode, or a PostgreSQL database). Each
/// worker thread owns one and uses it only from that thread; statements are always prepared with
/// bound values.
class Database
{
public:
    /// Opens the database; a SQLite file is created (owner-only permissions) with its folder.
    /// Throws DatabaseError; its message never holds a password.
    explicit Database(const DatabaseLocation &location);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Where the calling worker thread's connections go; opens one now (a failure is logged and
    /// the next current() tries again). Call once at the thread's start.
    static void useOnThisThread(const DatabaseLocation &location);
    /// The calling worker thread's connection, opened when it has none; throws DatabaseError.
    static Database &current();
    /// Closes the calling thread's connection, if it has one.
    static void closeCurrent();

    DatabaseLocation::Engine engine() const { return m_location.engine; }
    const SqlDialect &dialect() const { return SqlDialect::of(m_location.engine); }

    /// Prepares sql, binds values in order and runs it; throws DatabaseError on failure. A read
    /// outside a transaction that fails on PostgreSQL is tried once more on a new connection (the
    /// old one may have died with a restart of the database server). On PostgreSQL the prepared
    /// statement is kept for the next use of the same text: read one query's rows before
    /// running the same text again.
    Rows run(const QString &sql, const QVariantList &values = {});
    /// Like run, for statements that change rows: the number of rows changed.
    int change(const QString &sql, const QVariantList &values = {});
    /// Inside a write transaction: other writers of this account wait until it ends (see
    /// SqlDialect::lockAccount).
    void lockAccount(qint64 userId);

    bool hasTable(const QString &name);

    /// A write took the account's change number seq: the listener hears of it once the outermost
    /// transaction commits (at once outside a transaction), and never when it rolls back.
    void changed(qint64 userId, qint64 seq);
    /// Who hears of committed changes (the event streams); set before any worker starts.
    static void setChangeListener(std::function<void(qint64 userId, qint64 seq)> listener);

private:
    friend class Transaction;
    void open();
    void close();
    Rows runOnce(const QString &sql, const QVariantList &values);

    DatabaseLocation m_location;
    QString m_connectionName;
    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<Statement>> m_prepared;
    int m_transactions = 0;
    QList<QPair<qint64, qint64>> m_changes; // (user, seq) waiting for the commit
};

/// A transaction; rolls back unless committed. Inside another one it is a savepoint: its own
/// changes roll back, the enclosing transaction's stay (a route's work inside the transaction that
/// also keeps its answer for an Idempotency-Key).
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
    QString m_savepoint; // empty for the outermost transaction
    qsizetype m_changesMark = 0; // the connection's changes before this transaction
    bool m_open = true;
};

} // namespace quendra::server
