#pragma once

#include <QString>
#include <optional>

namespace quendra::server {

/// Where the data lives, as --db names it: a SQLite file path, or a PostgreSQL database as
///   postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?PARAM=VALUE&...]
///   postgresql:///DBNAME?host=/run/postgresql        (a Unix socket directory)
/// ("postgres://" too). Missing parts are libpq's to fill in: PGPASSWORD or PGPASSFILE (~/.pgpass)
/// for the password, PGHOST, PGPORT and PGUSER for the others.
struct DatabaseLocation
{
    enum class Engine { sqlite, postgresql };

    Engine engine = Engine::sqlite;
    /// SQLite: the file.
    QString path;
    /// PostgreSQL: empty parts are left to libpq. A host starting with '/' is a socket directory.
    QString host;
    int port = -1;
    QString databaseName;
    QString userName;
    QString password;
    /// libpq keywords from the query (sslmode=require;connect_timeout=5), as Qt's driver takes them.
    QString connectOptions;

    /// A plain path is SQLite; a postgresql:// URL is PostgreSQL. Nothing, with error set, for a
    /// URL that cannot be used; error never holds the password.
    static std::optional<DatabaseLocation> parse(const QString &text, QString *error);
    static DatabaseLocation sqliteFile(const QString &path);

    /// What messages may show: the path, or the URL without its password.
    QString displayText() const;
};

} // namespace quendra::server
