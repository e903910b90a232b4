/*
 * Runs the server as a child process and publishes the address it reports. start(), or a later
 * retry from ready(), leads to _launch(), which spawns the child; from then on signals drive the
 * state. An announcement on standard output makes it ready and sets the global backend URL, while
 * an early exit, a start error or the timer ends in _fail(). Both outcomes emit settled(), which
 * ready() waits for. A server lost after it was ready is launched again until the restart limit is
 * reached.
 */
#include "embedded_backend.h"

#include "global_config.h"
#include "log.h"
#include "platform/clock.h"
#include "platform/path_provider_service.h"
#include "platform/platform_registry.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QByteArray kAnnouncement = "listening on ";
constexpr qsizetype kMaxLogLine = 300;

QString dataFolder()
{
    if (auto *paths = PlatformRegistry::instance().lookup<PathProviderService>(channel::pathProvider))
        return paths->applicationSupportDir();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Cuts complete lines off the front of buffer.
QList<QByteArray> takeLines(QByteArray &buffer)
{
    // An unfinished last line stays in the buffer for the next read: "ab\ncd" yields "ab" and
    // leaves "cd".
    QList<QByteArray> lines;
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
        lines.append(buffer.left(end));
        buffer.remove(0, end + 1);
    }
    return lines;
}

} // namespace

EmbeddedBackend &EmbeddedBackend::instance()
{
    static EmbeddedBackend *backend = new EmbeddedBackend; // lives as long as the program
    return *backend;
}

EmbeddedBackend::EmbeddedBackend(QObject *parent)
    : QObject(parent)
    , m_program(defaultProgram())
{
    // The shared instance is never deleted, so this connection, not the destructor, stops its
    // server at quit. It is made only if the application object already exists.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &EmbeddedBackend::stop);
}

EmbeddedBackend::~EmbeddedBackend()
{
    stop();
}

QString EmbeddedBackend::defaultProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("QUENDRA_SERVER_BIN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"quendra-server"_s);
}

qint64 EmbeddedBackend::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void EmbeddedBackend::startIfNeeded()
{
    if (!GlobalConfig::instance().backendUrl().isEmpty())
        return;
    start(QDir(dataFolder()).filePath(u"backend.db"_s));
}

void EmbeddedBackend::start(const QString &databasePath)
{
    // A call while a server is starting or running is ignored, even when it names another
    // database.
    if (m_state == State::starting || m_state == State::ready)
        return;
    m_databasePath = databasePath;
    m_restarts = 0;
    _launch();
}

void EmbeddedBackend::_launch()
{
    m_state = State::starting;
    m_stopping = false;
    m_url.clear();
    // Text left over from an earlier child would be joined to the new child's first line and could
    // hide its announcement.
    m_stdout.clear();
    m_stderr.clear();

    const QFileInfo program(m_program);
    if (!program.isFile() || !program.isExecutable()) {
        _fail(u"no server program at "_s + m_program);
        return;
    }

    auto *process = new QProcess(this);
    // Set before the child starts, because the handlers compare a signal's process with m_process
    // to ignore an earlier child.
    m_process = process;
    process->setProgram(m_program);
    // Port 0 lets the system pick a free port, so the real one is known only from the
    // announcement.
    process->setArguments({ u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, m_databasePath, u"--stop-on-stdin-eof"_s });
    // The write channel stays open: its end is the server's sign to stop.
    process->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_LINUX
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        // Runs in the child before exec: die with the app even when it is killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the app died between the fork and the prctl call, the death signal would never come;
        // a changed parent id reveals that case.
        if (::getppid() != parent)
            ::_exit(1);
    });
#endif
    connect(process, &QProcess::readyReadStandardOutput, this, &EmbeddedBackend::_readStandardOutput);
    connect(process, &QProcess::readyReadStandardError, this, &EmbeddedBackend::_readStandardError);
    connect(process, &QProcess::finished, this, &EmbeddedBackend::_onFinished);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A program that fails to start emits no finished signal, so it must be handled here. A
        // crash also reports an error, but that is left to _onFinished().
        if (error == QProcess::FailedToStart && process == m_process)
            _fail(u"cannot run "_s + m_program + u": "_s + process->errorString());
    });

    if (!m_startTimer) {
        m_startTimer = Clock::instance().createTimer(this);
        connect(m_startTimer, &Timer::timeout, this, [this] {
            if (m_state == State::starting)
                _fail(u"no answer within %1 seconds"_s.arg(kStartTimeoutMs / 1000));
        });
    }
    // Started before the process, so that a failure reported from inside start() can still stop
    // the timer through _fail().
    m_startTimer->start(kStartTimeoutMs);
    process->start();
}

QCoro::Task<bool> EmbeddedBackend::ready()
{
    // A server that could not start (a full or read-only data folder) is tried again now and then,
    // so the app recovers once the folder is fixed; the waiting changes then go out.
    if (m_state == State::failed && !m_databasePath.isEmpty()
        && Clock::instance().monotonicMs() - m_failedAtMs >= kRetryAfterFailureMs) {
        // After a failure at 50,000 ms, a call at 59,999 does not retry and one at 60,000 does.
        // The new launch gets the full number of restarts again.
        m_restarts = 0;
        _launch();
    }
    // Read after the launch above, which may already have failed and emitted settled(); waiting
    // then would miss that signal.
    if (m_state == State::starting) {
        QPointer<EmbeddedBackend> self(this);
        co_await qCoro(this, &EmbeddedBackend::settled);
        // The object may be destroyed while the coroutine is suspended, so no member may be
        // touched before this check.
        if (!self)
            co_return false;
    }
    co_return m_state == State::ready;
}

void EmbeddedBackend::stop()
{
    m_stopping = true;
    if (m_startTimer)
        m_startTimer->stop();
    QProcess *process = m_process;
    if (!process || process->state() == QProcess::NotRunning)
        return;
    // Disconnecting first keeps the exit that waitForFinished() sees below from reaching
    // _onFinished().
    disconnect(process, nullptr, this, nullptr);
    process->closeWriteChannel();
    process->terminate();
    // This blocks the caller: up to 2 seconds for an orderly exit and up to 1 more after the kill,
    // 3 in all.
    if (!process->waitForFinished(2000)) {
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
    if (m_state == State::starting || m_state == State::ready)
        m_state = State::idle;
}

void EmbeddedBackend::_readStandardOutput()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || process != m_process)
        return;
    m_stdout += process->readAllStandardOutput();
    for (const QByteArray &line : takeLines(m_stdout)) {
        // Other output before the announcement is skipped, and once the server is ready further
        // lines are dropped.
        if (m_state != State::starting || !line.startsWith(kAnnouncement))
            continue;
        const QString url = QString::fromUtf8(line.mid(kAnnouncement.size())).trimmed();
        // The colon belongs to the prefix, so a longer host name that merely begins with the
        // loopback address is refused as well.
        if (!url.startsWith(u"http://127.0.0.1:"_s)) {
            _fail(u"it announced an unexpected address"_s);
            return;
        }
        m_startTimer->stop();
        m_url = url;
        // State and URL are in place before settled() is emitted, because a coroutine resumed in
        // ready() reads the state.
        m_state = State::ready;
        GlobalConfig::instance().setBackendUrl(url);
        logLine(u"Embedded backend listening on "_s + url);
        Q_EMIT settled();
    }
    // A server that writes endless text without a newline must not grow the buffer forever.
    if (m_stdout.size() > 4096)
        m_stdout.clear();
}

void EmbeddedBackend::_readStandardError()
{
    // This also holds when _onFinished() calls this method directly, since sender() still names
    // the process whose signal is being handled.
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    m_stderr += process->readAllStandardError();
    // Ends an overlong partial line by force so that it gets logged and leaves the buffer: 5,000
    // bytes without a newline become one line, cut to 300 characters.
    if (m_stderr.size() > 4096 && !m_stderr.contains('\n'))
        m_stderr += '\n';
    // One log line per line of the server's, cut short; the server never writes bodies or secrets.
    for (const QByteArray &line : takeLines(m_stderr)) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            logLine(u"quendra-server: "_s + text.left(kMaxLogLine));
    }
}

void EmbeddedBackend::_onFinished(int exitCode, QProcess::ExitStatus status)
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || process != m_process)
        return;
    // Collects the last error output before the process object is released, as it often explains
    // the exit.
    _readStandardError();
    process->deleteLater();
    const QString how = status == QProcess::CrashExit ? u"it crashed"_s : u"it exited with code %1"_s.arg(exitCode);
    if (m_stopping)
        return;
    if (m_state == State::starting) {
        _fail(how);
        return;
    }
    if (m_state != State::ready)
        return;
    // A running server went away: start it again on a new port, a few times per run.
    if (m_restarts >= kMaxRestarts) {
        // With a limit of 3, the fourth loss of a running server ends here. A successful
        // announcement does not reset the count; start() and a retry from ready() do.
        m_state = State::failed;
        m_failedAtMs = Clock::instance().monotonicMs();
        logLine(u"Embedded backend stopped: "_s + how);
        Q_EMIT failedToRun(_unwritableFolder());
        return;
    }
    ++m_restarts;
    logLine(u"Embedded backend stopped ("_s + how + u"); starting it again"_s);
    _launch();
}

QString EmbeddedBackend::_unwritableFolder() const
{
    const QFileInfo database(m_databasePath);
    const QFileInfo folder(database.absolutePath());
    // A folder or file that does not exist yet does not count as unwritable. A read-only database
    // in a writable folder does, and the folder is what gets reported.
    const bool unwritable = !m_databasePath.isEmpty()
        && ((folder.exists() && !folder.isWritable()) || (database.exists() && !database.isWritable()));
    return unwritable ? folder.absoluteFilePath() : QString();
}

void EmbeddedBackend::_fail(const QString &reason)
{
    if (m_startTimer)
        m_startTimer->stop();
    if (QProcess *process = m_process) {
        // Cut off first, so that the kill below is not also handled by _onFinished() as an exit of
        // its own.
        disconnect(process, nullptr, this, nullptr);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
        process->deleteLater();
    }
    const bool firstFailure = m_state != State::failed;
    m_state = State::failed;
    m_failedAtMs = Clock::instance().monotonicMs();
    logLine(u"Embedded backend failed to start: "_s + reason);
    if (firstFailure)
        Q_EMIT failedToRun(_unwritableFolder());
    Q_EMIT settled();
}

} // namespace quendra
