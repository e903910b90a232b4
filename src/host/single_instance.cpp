#include "single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "raised\n";
// A holder whose process is gone is stale at once; age matters only where the process cannot be
// checked (another host). A live holder keeps an OS lock on the file, so age never takes its lock.
constexpr int kStaleLockMs = 30000;
constexpr int kRetryMs = 200;
// A client that connects and says nothing is let go after this.
constexpr int kClientIdleMs = 2000;
// The longest socket path an address holds (sun_path less its terminating zero).
constexpr qsizetype kMaxSocketPath = 107;

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_lock(QDir(dataDir).filePath(u"instance.lock"_s))
    , m_serverName(serverNameFor(dataDir))
{
    m_lock.setStaleLockTime(kStaleLockMs);
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so a start that takes the lock finds no socket of ours.
    if (m_server)
        m_server->close();
}

QString SingleInstance::serverNameFor(const QString &dataDir)
{
    const QFileInfo info(dataDir);
    const QString folder = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = u"quendra-"_s + QString::fromLatin1(hash) + u".socket"_s;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(name);
    // A plain name goes to the temporary folder, for a runtime folder too deep for a socket address.
    if (runtime.isEmpty() || QFile::encodeName(path).size() > kMaxSocketPath)
        return name;
    return path;
}

SingleInstance::Outcome SingleInstance::acquire(int answerTimeoutMs)
{
    const QDeadlineTimer deadline(answerTimeoutMs);
    for (;;) {
        if (m_lock.tryLock(0)) {
            // Without the socket later starts cannot raise this copy, but the lock still keeps
            // them from running a second server.
            if (!listen())
                qWarning("%s", qPrintable(m_error));
            return Outcome::primary;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_error = u"cannot take the lock %1, so a second copy of Quendra is not kept out"_s.arg(m_lock.fileName());
            return Outcome::unguarded;
        }
        // The holder may be starting up and not yet answering, or quitting and about to let go.
        if (askToRaise(remainingMs(deadline)))
            return Outcome::raisedRunning;
        if (deadline.hasExpired())
            break;
        QThread::msleep(kRetryMs);
    }
    qint64 pid = 0;
    QString host;
    QString application;
    const QString holder = m_lock.getLockInfo(&pid, &host, &application) ? u" (process %1)"_s.arg(pid) : QString();
    m_error = u"Quendra is already running for this profile%1 but does not answer. Close or end it, then start "
              u"Quendra again."_s.arg(holder);
    return Outcome::notAnswering;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left at the name is a crashed copy's.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        m_error = u"cannot listen on %1: %2"_s.arg(m_serverName, m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return true;
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(remainingMs(deadline)))
        return false;
    // The answer comes once the holder has handled it: no answer means a hung holder.
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < 64 && socket.waitForReadyRead(remainingMs(deadline)))
        reply += socket.readAll();
    return reply == kRaised;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kClientIdleMs, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            if (socket->readLine(64) == kRaise) {
                Q_EMIT raiseRequested();
                socket->write(kRaised);
            }
            socket->disconnectFromServer();
        });
    }
}

#ifdef Q_OS_LINUX

namespace {

int g_signalPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    // Only what is safe in a signal handler. The next such signal takes the default way out.
    const int savedErrno = errno;
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &fallback, nullptr);
    ::sigaction(SIGINT, &fallback, nullptr);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void quitOnTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : { SIGTERM, SIGINT }) {
        struct sigaction previous
        {
        };
        // Started with the signal ignored (nohup): it stays ignored.
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(number, &action, nullptr);
    }
}

#else

void quitOnTerminationSignals() { }

#endif

} // namespace quendra
