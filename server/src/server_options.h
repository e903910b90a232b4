#pragma once

#include "database_location.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

namespace quendra::server {

/// What the command line asks for.
struct ServerOptions
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8080;
    /// --db: a SQLite file (the default) or a PostgreSQL URL.
    DatabaseLocation database = DatabaseLocation::sqliteFile(QStringLiteral("quendra-server.db"));
    /// Stop once standard input closes: the app keeps the pipe open for as long as it runs.
    bool stopOnStdinEof = false;
    /// Where the backend clock reads its time instead of the system (tests); empty for the system.
    QString clockFile;
    /// Reverse proxies (literal addresses) whose X-Forwarded-For names the client.
    QStringList trustedProxies;
    /// Open connections (event streams included); one more is answered 503.
    std::size_t maxConnections = 512;
    /// Between the comment lines of an event stream, and the checks of its token.
    int keepAliveMs = 25'000;
    /// Deletions kept per account for GET /sync/changes.
    qint64 keptDeletions = 10'000;

    /// Reads --listen HOST:PORT, --db PATH|URL, --trusted-proxy ADDRESS (repeatable),
    /// --max-connections N, --keep-alive-ms MS, --kept-deletions N, --stop-on-stdin-eof and
    /// --clock-file PATH. On a bad
    /// command line gives nothing and sets error (help and version exit from inside).
    static std::optional<ServerOptions> parse(const QStringList &arguments, QString *error);

    /// http://HOST:PORT, with IPv6 hosts in brackets.
    QString url(quint16 boundPort) const;
};

} // namespace quendra::server
