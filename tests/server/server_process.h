#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quendra::test {

/// The real quendra-server on 127.0.0.1 with an ephemeral port and a database in a temporary
/// folder (or a given file). Stopped with SIGTERM when destroyed.
class ServerProcess
{
public:
    ServerProcess();
    ~ServerProcess();

    /// Starts and waits (up to 10 s) for the "listening on" line; false with error() set otherwise.
    bool start(const QStringList &extraArguments = {});
    /// Sends SIGTERM and waits; the exit code, or -1 when it had to be killed.
    int stop();

    QString url() const { return m_url; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString databasePath() const { return m_databasePath; }
    void setDatabasePath(const QString &path) { m_databasePath = path; }
    QString error() const { return m_error; }
    /// Everything the server wrote to standard error so far.
    QByteArray standardError();
    QProcess &process() { return m_process; }

    static QString binary();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_databasePath;
    QString m_url;
    QString m_host;
    int m_port = 0;
    QString m_error;
    QByteArray m_stderr;
};

} // namespace quendra::test
