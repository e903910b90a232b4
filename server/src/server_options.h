#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quendra::server {

/// What the command line asks for.
struct ServerOptions
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8080;
    QString databasePath = QStringLiteral("quendra-server.db");
    /// Stop once standard input closes: the app keeps the pipe open for as long as it runs.
    bool stopOnStdinEof = false;
    /// Where the backend clock reads its time instead of the system (tests); empty for the system.
    QString clockFile;

    /// Reads --listen HOST:PORT, --db PATH, --stop-on-stdin-eof and --clock-file PATH. On a bad
    /// command line gives nothing and sets error (help and version exit from inside).
    static std::optional<ServerOptions> parse(const QStringList &arguments, QString *error);

    /// http://HOST:PORT, with IPv6 hosts in brackets.
    QString url(quint16 boundPort) const;
};

} // namespace quendra::server
