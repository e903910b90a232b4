/*
 * Runs a thread that holds one libpq connection, issues LISTEN and hands the account and number of
 * each well-formed notice to a callback. An outer loop connects, with growing pauses after
 * failures; an inner loop sleeps in poll() until the database or the wake pipe has something. The
 * destructor sets the stop flag, writes one byte to the pipe and joins. That byte is never read,
 * so the pipe stays readable and ends later waits as well.
 */
#include "change_listener.h"

#include "change_log.h"
#include "log.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

// The pause doubles after each failed attempt up to the limit: 250, 500, 1000, 2000, 4000, then
// 5000 ms.
constexpr int kFirstRetryMs = 250;
constexpr int kLastRetryMs = 5'000;

// libpq's keywords for the location; the URL's own options win. Over TCP, keepalives notice a
// database host that vanished without closing the connection.
QList<QPair<QByteArray, QByteArray>> parametersOf(const DatabaseLocation &location)
{
    QList<QPair<QByteArray, QByteArray>> parameters;
    // Replaces an earlier value of the same key, so the order of the calls below decides who wins:
    // defaults, then the location's fields, then connectOptions.
    const auto set = [&parameters](const QByteArray &key, const QByteArray &value) {
        const auto found
            = std::find_if(parameters.begin(), parameters.end(), [&key](const auto &p) { return p.first == key; });
        if (found != parameters.end())
            found->second = value;
        else
            parameters.append({ key, value });
    };
    set("application_name", "quendra-server-listener");
    set("connect_timeout", "10");
    set("keepalives_idle", "30");
    set("keepalives_interval", "10");
    set("keepalives_count", "3");
    if (!location.host.isEmpty())
        set("host", location.host.toUtf8());
    if (location.port > 0)
        set("port", QByteArray::number(location.port));
    if (!location.databaseName.isEmpty())
        set("dbname", location.databaseName.toUtf8());
    if (!location.userName.isEmpty())
        set("user", location.userName.toUtf8());
    if (!location.password.isEmpty())
        set("password", location.password.toUtf8());
    for (const QString &option : location.connectOptions.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = option.indexOf(u'=');
        // Only the first "=" splits, so a value may contain more of them. An entry without a name
        // or without "=" is skipped.
        if (equals > 0)
            set(option.left(equals).trimmed().toUtf8(), option.mid(equals + 1).trimmed().toUtf8());
    }
    return parameters;
}

} // namespace

ChangeListener::ChangeListener(
    const DatabaseLocation &location, std::function<void(qint64, qint64)> changed, std::function<void()> connected)
    : m_location(location)
    , m_changed(std::move(changed))
    , m_connected(std::move(connected))
{
    // Must precede the thread, which polls the pipe. If it cannot be made, -1 tells the waits to
    // leave it out.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread([this] { run(); });
}

ChangeListener::~ChangeListener()
{
    // Set before the write, so that the thread finds the flag when the byte wakes it.
    m_stopping = true;
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }
    // Joined before the descriptors are closed, because the thread may still be polling them.
    m_thread.join();
    for (const int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool ChangeListener::pause(int ms)
{
    // Without a pipe the count is 0 and poll() merely sleeps for ms.
    pollfd wake { m_wake[0], POLLIN, 0 };
    ::poll(&wake, m_wake[0] >= 0 ? 1 : 0, ms);
    return !m_stopping;
}

void ChangeListener::run()
{
    // keys and values point into these byte arrays, so the list must stay alive and unchanged as
    // long as run() connects with them.
    const auto parameters = parametersOf(m_location);
    std::vector<const char *> keys;
    std::vector<const char *> values;
    for (const auto &[key, value] : parameters) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    // libpq finds the end of both arrays by the null pointer.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    const QByteArray listen = "LISTEN " + QByteArray(ChangeLog::kChannel);

    int retryMs = kFirstRetryMs;
    bool failing = false;
    while (!m_stopping) {
        // Blocks until connected or failed; the wake pipe does not interrupt it. The 0 keeps
        // dbname from being expanded as a connection string.
        PGconn *connection = PQconnectdbParams(keys.data(), values.data(), 0);
        bool listening = PQstatus(connection) == CONNECTION_OK;
        if (listening) {
            PGresult *result = PQexec(connection, listen.constData());
            listening = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!listening) {
            // Logged once per outage: a lost connection sets failing too, so the retries after it
            // stay quiet.
            if (!failing) // the message names no password
                logLine(u"Cannot listen for changes on "_s + m_location.displayText() + u": "_s
                    + QString::fromUtf8(PQerrorMessage(connection)).trimmed() + u"; trying again"_s);
            failing = true;
            PQfinish(connection);
            if (!pause(retryMs))
                break;
            retryMs = std::min(retryMs * 2, kLastRetryMs);
            continue;
        }
        if (failing)
            logLine(u"Listening for changes again"_s);
        failing = false;
        retryMs = kFirstRetryMs;
        // Called only after LISTEN is in place: a change committed from here on arrives as a
        // notice, so a catch-up started now leaves no gap.
        m_connected();

        while (!m_stopping) {
            pollfd fds[2] = { { PQsocket(connection), POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
            if (::poll(fds, m_wake[0] >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            // Anything on the pipe means stop. When the pipe is not polled, revents keeps its
            // initial 0.
            if (fds[1].revents != 0)
                break;
            // The result is looked at only after the loop below, so notices that did arrive are
            // delivered before a dead connection is dropped.
            const bool alive = PQconsumeInput(connection) == 1;
            while (PGnotify *notice = PQnotifies(connection)) {
                const QByteArray payload(notice->extra);
                PQfreemem(notice);
                const qsizetype colon = payload.indexOf(':');
                bool userOk = false;
                bool seqOk = false;
                // "7:42" gives user 7 and number 42. A payload without a colon, or with a part
                // that is not a number, is dropped.
                const qint64 userId = payload.left(colon).toLongLong(&userOk);
                const qint64 seq = payload.mid(colon + 1).toLongLong(&seqOk);
                if (colon > 0 && userOk && seqOk)
                    m_changed(userId, seq);
            }
            if (!alive || PQstatus(connection) != CONNECTION_OK) {
                logLine(u"Lost the connection that listens for changes; connecting again"_s);
                failing = true;
                break;
            }
        }
        // Reached on stopping and on a lost connection. In the second case the outer loop connects
        // at once; it pauses only after a failed attempt.
        PQfinish(connection);
    }
}

} // namespace quendra::server
