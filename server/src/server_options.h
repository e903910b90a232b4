#pragma once

#include "database_location.h"

#include <QString>
#include <QStringList>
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

    /// Reads --listen HOST:PORT, --db PATH|URL, --trusted-proxy ADDRESS (repeatable),
    /// --stop-on-stdin-eof and --clock-file PATH. On a bad
    /// command line gives nothing and sets error (help and version exit from inside).
    static std::optional<ServerOptions> parse(const QStringList &arguments, QString *error);

    /// http://HOST:PORT, with IPv6 hosts in brackets.
    QString url(quint16 boundPort) const;
};

} // namespace quendra::server
