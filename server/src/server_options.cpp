#include "server_options.h"

#include "http_message.h"

#include <QCommandLineParser>
#include <arpa/inet.h>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// HOST:PORT or [V6HOST]:PORT; the host must be a literal address so nothing is resolved.
bool parseListen(const QString &text, QString *host, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString h = text.left(colon);
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    if (h == u"localhost")
        h = u"127.0.0.1"_s;
    const QByteArray latin = h.toLatin1();
    unsigned char buffer[sizeof(in6_addr)];
    if (inet_pton(AF_INET, latin.constData(), buffer) != 1 && inet_pton(AF_INET6, latin.constData(), buffer) != 1)
        return false;
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    if (!ok || p > 65535)
        return false;
    *host = h;
    *port = quint16(p);
    return true;
}

} // namespace

std::optional<ServerOptions> ServerOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"The Quendra reference backend."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(
        u"listen"_s, u"Address to listen on (port 0 picks a free port)."_s, u"HOST:PORT"_s, u"127.0.0.1:8080"_s);
    const QCommandLineOption db(u"db"_s,
        u"SQLite database file, created on first run; or a PostgreSQL database, "
        "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME or postgresql:///DBNAME?host=/socket/dir "
        "(the password may come from PGPASSWORD or PGPASSFILE instead)."_s,
        u"PATH|URL"_s, u"quendra-server.db"_s);
    const QCommandLineOption stdinEof(u"stop-on-stdin-eof"_s, u"Stop when standard input is closed."_s);
    const QCommandLineOption clockFile(u"clock-file"_s,
        u"Read the time from this file (ISO-8601 with a zone, read on every use) instead of the system clock; for tests."_s,
        u"PATH"_s);
    const QCommandLineOption trustedProxy(u"trusted-proxy"_s,
        u"A reverse proxy in front of this server, as a literal address: of its requests the last "
        "X-Forwarded-For address counts as the client's (for the sign-in limits). Repeatable."_s,
        u"ADDRESS"_s);
    const QCommandLineOption maxConnections(u"max-connections"_s,
        u"Open connections at most, event streams included (each takes a file descriptor)."_s, u"N"_s, u"512"_s);
    const QCommandLineOption keepAlive(u"keep-alive-ms"_s,
        u"Milliseconds between the keep-alive lines of an event stream, when its token is checked too."_s, u"MS"_s,
        u"25000"_s);
    const QCommandLineOption keptDeletions(u"kept-deletions"_s,
        u"Deletions kept per account for /sync/changes; a client further behind gets the whole account."_s, u"N"_s,
        u"10000"_s);
    parser.addOptions({ listen, db, trustedProxy, maxConnections, keepAlive, keptDeletions, stdinEof, clockFile });
    parser.process(arguments); // --help / --version / unknown options exit here

    if (!parser.positionalArguments().isEmpty()) {
        *error = u"Unexpected argument: "_s + parser.positionalArguments().constFirst();
        return std::nullopt;
    }
    ServerOptions options;
    if (!parseListen(parser.value(listen), &options.host, &options.port)) {
        *error = u"--listen wants HOST:PORT with a literal address, e.g. 127.0.0.1:8080"_s;
        return std::nullopt;
    }
    const auto database = DatabaseLocation::parse(parser.value(db), error);
    if (!database)
        return std::nullopt;
    options.database = *database;
    for (const QString &proxy : parser.values(trustedProxy)) {
        const QString address = normalAddress(proxy);
        if (address.isEmpty()) {
            *error = u"--trusted-proxy wants a literal address, e.g. 127.0.0.1"_s;
            return std::nullopt;
        }
        options.trustedProxies.append(address);
    }
    bool ok = false;
    options.maxConnections = parser.value(maxConnections).toUInt(&ok);
    if (!ok || options.maxConnections == 0) {
        *error = u"--max-connections wants a whole number from 1"_s;
        return std::nullopt;
    }
    options.keepAliveMs = parser.value(keepAlive).toInt(&ok);
    if (!ok || options.keepAliveMs < 10) {
        *error = u"--keep-alive-ms wants a whole number from 10"_s;
        return std::nullopt;
    }
    options.keptDeletions = parser.value(keptDeletions).toLongLong(&ok);
    if (!ok || options.keptDeletions < 1) {
        *error = u"--kept-deletions wants a whole number from 1"_s;
        return std::nullopt;
    }
    options.stopOnStdinEof = parser.isSet(stdinEof);
    options.clockFile = parser.value(clockFile);
    return options;
}

QString ServerOptions::url(quint16 boundPort) const
{
    const QString h = host.contains(u':') ? u'[' + host + u']' : host;
    return u"http://"_s + h + u':' + QString::number(boundPort);
}

} // namespace quendra::server
