#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quendra::test {

/// The real quendra-server on 127.0.0.1 with an ephemeral port. Its database is a SQLite file in a
/// temporary folder, or a new database in the test process's PostgreSQL cluster
/// (PostgresCluster) when the engine is PostgreSQL; or a given file or URL. The engine is the
/// environment's QUENDRA_TEST_DATABASE ("sqlite", the default, or "postgresql") unless the
/// constructor is given one: CTest runs the engine-neutral suites once with each. Stopped with
/// SIGTERM when destroyed, and by --stop-on-stdin-eof when the test process ends otherwise.
class ServerProcess
{
public:
    enum class Engine { sqlite, postgresql };

    ServerProcess();
    explicit ServerProcess(Engine engine);
    ~ServerProcess();

    /// Starts and waits (up to 10 s) for the "listening on" line; false with error() set otherwise.
    bool start(const QStringList &extraArguments = {});
    /// Sends SIGTERM and waits; the exit code, or -1 when it had to be killed.
    int stop();

    QString url() const { return m_url; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    Engine engine() const { return m_engine; }
    /// What --db gets: a file path, or a postgresql:// URL. Set by start() unless given.
    QString databasePath() const { return m_databasePath; }
    /// A file path or a postgresql:// URL (another server's database, say).
    void setDatabasePath(const QString &path);
    QString error() const { return m_error; }
    /// Everything the server wrote to standard error so far.
    QByteArray standardError();
    QProcess &process() { return m_process; }

    static QString binary();
    /// QUENDRA_TEST_DATABASE's engine.
    static Engine engineFromEnvironment();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    Engine m_engine;
    QString m_databasePath;
    QString m_url;
    QString m_host;
    int m_port = 0;
    QString m_error;
    QByteArray m_stderr;
};

} // namespace quendra::test
