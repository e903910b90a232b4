// quendra-server: the reference backend of the Quendra app.
#include "auth.h"
#include "database.h"
#include "log.h"
#include "router.h"
#include "routes.h"
#include "schema.h"
#include "server_options.h"
#include "worker_pool.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::server;

namespace {

constexpr size_t kPayloadLimit = 1 << 20;
constexpr size_t kWorkers = 8;
constexpr size_t kMaxQueuedConnections = 64;
constexpr time_t kReadTimeoutSeconds = 10;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr time_t kKeepAliveSeconds = 5;

std::mutex g_stopMutex;
httplib::Server *g_server = nullptr; // while listening

// Asked from the signal and stdin watchers. A stop that comes before the server runs waits for
// it to run, so an early SIGTERM is never lost.
void stopServer()
{
    for (;;) {
        {
            std::lock_guard lock(g_stopMutex);
            if (!g_server)
                return;
            if (g_server->is_running()) {
                g_server->stop();
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void logToStderr(const QString &line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void configure(httplib::Server &server, const QString &databasePath)
{
    server.set_payload_max_length(kPayloadLimit);
    server.set_read_timeout(kReadTimeoutSeconds);
    server.set_write_timeout(kWriteTimeoutSeconds);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // cpp-httplib's default is SO_REUSEPORT, which lets a second server share the port and take
    // half of the requests to another database. Only reuse addresses left in TIME_WAIT.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    installRequestGuards(server, kPayloadLimit);
    server.new_task_queue = [databasePath]() -> httplib::TaskQueue * {
        const auto open = [databasePath] {
            try {
                Database::setCurrent(new Database(databasePath));
            } catch (const DatabaseError &e) {
                logLine(QString::fromUtf8(e.what()));
            }
        };
        return new WorkerPool(kWorkers, kMaxQueuedConnections, open, &Database::closeCurrent);
    };
    server.set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        logLine(u"Unexpected failure while answering a request"_s);
        response.status = 500;
    });
    Router router(server);
    addAccountRoutes(router);
    addSnapshotRoutes(router);
    addTaskRoutes(router);
    addRewardRoutes(router);
    addTipRoutes(router);
    addTemplateRoutes(router);
}

int bind(httplib::Server &server, const ServerOptions &options)
{
    const std::string host = options.host.toStdString();
    if (options.port == 0)
        return server.bind_to_any_port(host);
    return server.bind_to_port(host, options.port) ? options.port : -1;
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
    if (!auth::initialize()) {
        logLine(u"libsodium could not be initialised"_s);
        return 1;
    }
    try {
        Database db(options->databasePath);
        migrate(db);
    } catch (const DatabaseError &e) {
        logLine(QString::fromUtf8(e.what()));
        return 1;
    }

    httplib::Server server;
    configure(server, options->databasePath);
    const int port = bind(server, *options);
    if (port <= 0) {
        logLine(u"Cannot listen on "_s + options->host + u':' + QString::number(options->port));
        return 1;
    }
    {
        std::lock_guard lock(g_stopMutex);
        g_server = &server;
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

    const QByteArray announce = "listening on " + options->url(quint16(port)).toUtf8() + '\n';
    std::fwrite(announce.constData(), 1, size_t(announce.size()), stdout);
    std::fflush(stdout);

    const bool ok = server.listen_after_bind();
    {
        std::lock_guard lock(g_stopMutex);
        g_server = nullptr;
    }
    // Wake the signal watcher so it can be joined.
    pthread_kill(signalWatcher.native_handle(), SIGTERM);
    signalWatcher.join();
    return ok ? 0 : 1;
}
