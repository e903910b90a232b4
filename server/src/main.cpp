// quendra-server: the reference backend of the Quendra app.
#include "auth.h"
#include "backend_clock.h"
#include "change_listener.h"
#include "change_log.h"
#include "database.h"
#include "event_hub.h"
#include "http_server.h"
#include "kept_answer_repository.h"
#include "log.h"
#include "router.h"
#include "routes.h"
#include "schema.h"
#include "server_options.h"
#include "session_repository.h"
#include "worker_pool.h"

#include <QCoreApplication>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::server;

namespace {

// Database work for signed-in users.
constexpr size_t kRecordWorkers = 8;
constexpr size_t kRecordQueue = 256;
// Each Argon2id run holds 64 MiB: one at a time bounds the memory, and these threads are the
// only ones a flood of sign-ins can occupy.
constexpr size_t kPasswordWorkers = 1;
constexpr size_t kPasswordQueue = 32;

// Asked from the signal and stdin watchers, which may outlive the server.
std::mutex g_stopMutex;
std::function<void()> g_stop;

void stopServer()
{
    std::lock_guard lock(g_stopMutex);
    if (g_stop)
        g_stop();
}

void logToStderr(const QString &line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

Router makeRouter()
{
    Router router;
    addAccountRoutes(router);
    addSnapshotRoutes(router);
    addTaskRoutes(router);
    addRewardRoutes(router);
    addTipRoutes(router);
    addTemplateRoutes(router);
    addSyncRoutes(router);
    return router;
}

// Matching is cheap and happens on the I/O thread; the route itself runs on its pool.
Dispatch makeDispatch(
    const Router &router, WorkerPool &records, WorkerPool &passwords, const QStringList &trustedProxies)
{
    return [&router, &records, &passwords, trustedProxies](Request &&request, std::function<void(Response &&)> done) {
        request.takeForwardedAddress(trustedProxies);
        const Router::Route *route = router.find(request);
        if (!route) {
            done(Router::notFound());
            return true;
        }
        WorkerPool &pool = route->pool == Router::Pool::passwords ? passwords : records;
        return pool.tryEnqueue([route, request = std::move(request), done = std::move(done)]() mutable {
            done(Router::run(*route, request));
        });
    };
}

// Each connection, event streams too, holds a descriptor: take what the system allows.
void raiseDescriptorLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Stop signals are taken by one waiting thread; every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"quendra-server"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDRA_VERSION));
    setLogSink(&logToStderr); // standard output carries only the "listening on" line

    QString error;
    const auto options = ServerOptions::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        logLine(error);
        return 2;
    }
    if (!options->clockFile.isEmpty())
        setBackendClockFile(options->clockFile);
    if (!auth::initialize()) {
        logLine(u"libsodium could not be initialised"_s);
        return 1;
    }
    raiseDescriptorLimit();
    ChangeLog::setKeptDeletions(options->keptDeletions);
    try {
        Database db(options->database);
        migrate(db);
        SessionRepository(db).prune(backendSeconds());
        KeptAnswerRepository(db).sweep(backendSeconds());
    } catch (const DatabaseError &e) {
        logLine(QString::fromUtf8(e.what()));
        return 1;
    }

    // Each worker has a connection of its own; one that cannot be opened now is tried again
    // with the worker's next request.
    const auto openDatabase = [location = options->database] { Database::useOnThisThread(location); };
    WorkerPool records(kRecordWorkers, kRecordQueue, openDatabase, &Database::closeCurrent);
    WorkerPool passwords(kPasswordWorkers, kPasswordQueue, openDatabase, &Database::closeCurrent);
    const Router router = makeRouter();

    boost::asio::io_context io(1);
    // Changes reach the streams from this server's commits at once, and on PostgreSQL from every
    // server's through the listener (the hub sends each number once).
    EventHub hub(io, std::chrono::milliseconds(options->keepAliveMs),
        [&records](std::function<void()> job) { return records.tryEnqueue(std::move(job)); });
    Database::setChangeListener([&hub](qint64 userId, qint64 seq) { hub.changed(userId, seq); });
    SessionRepository::setRevocationListener([&hub](const QByteArray &digest) { hub.revoked(digest); });
    std::unique_ptr<ChangeListener> listener;
    if (options->database.engine == DatabaseLocation::Engine::postgresql) {
        listener = std::make_unique<ChangeListener>(
            options->database, [&hub](qint64 userId, qint64 seq) { hub.changed(userId, seq); },
            [&hub] { hub.resynchronize(); });
    }
    HttpLimits limits;
    limits.connections = options->maxConnections;
    HttpServer server(io, limits, makeDispatch(router, records, passwords, options->trustedProxies), &hub);
    if (!server.listen(options->host, options->port, &error)) {
        logLine(u"Cannot listen on "_s + options->host + u':' + QString::number(options->port) + u": "_s + error);
        return 1;
    }
    server.start();
    hub.start();

    {
        std::lock_guard lock(g_stopMutex);
        g_stop = [&io, &server, &hub] {
            boost::asio::post(io, [&io, &server, &hub] {
                server.close();
                hub.stop();
                io.stop();
            });
        };
    }
    std::thread signalWatcher([stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopServer();
    });
    if (options->stopOnStdinEof) {
        std::thread([] {
            char buffer[256];
            while (true) {
                const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EINTR))
                    break;
            }
            stopServer();
        }).detach();
    }

    const QByteArray announce = "listening on " + options->url(server.port()).toUtf8() + '\n';
    std::fwrite(announce.constData(), 1, size_t(announce.size()), stdout);
    std::fflush(stdout);

    io.run();
    {
        std::lock_guard lock(g_stopMutex);
        g_stop = nullptr;
    }
    listener.reset();
    // Requests already with the workers finish; their answers go nowhere.
    records.shutdown();
    passwords.shutdown();
    Database::setChangeListener({});
    // Wake the signal watcher so it can be joined.
    pthread_kill(signalWatcher.native_handle(), SIGTERM);
    signalWatcher.join();
    return 0;
}
