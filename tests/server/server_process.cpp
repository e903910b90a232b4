#include "server_process.h"

#include "postgres_cluster.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quendra::test {

ServerProcess::ServerProcess()
    : ServerProcess(engineFromEnvironment())
{ }

ServerProcess::ServerProcess(Engine engine)
    : m_engine(engine)
{
    if (engine == Engine::sqlite)
        m_databasePath = m_dir.filePath(u"server.db"_s);
}

ServerProcess::Engine ServerProcess::engineFromEnvironment()
{
    return qEnvironmentVariable("QUENDRA_TEST_DATABASE") == u"postgresql" ? Engine::postgresql : Engine::sqlite;
}

void ServerProcess::setDatabasePath(const QString &path)
{
    m_databasePath = path;
    m_engine = path.startsWith(u"postgres"_s) ? Engine::postgresql : Engine::sqlite;
}

ServerProcess::~ServerProcess()
{
    stop();
}

QString ServerProcess::binary()
{
    return QStringLiteral(QUENDRA_SERVER_BIN);
}

bool ServerProcess::start(const QStringList &extraArguments)
{
    m_url.clear();
    if (m_databasePath.isEmpty()) {
        // A database of its own in the process's cluster.
        PostgresCluster *cluster = PostgresCluster::shared(&m_error);
        if (!cluster)
            return false;
        const QString name = cluster->createDatabase(&m_error);
        if (name.isEmpty())
            return false;
        m_databasePath = cluster->url(name);
    }
    m_process.setProgram(binary());
    // It ends with the test process however that ends: the pipe on its standard input closes.
    QStringList arguments { u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, m_databasePath };
    if (!extraArguments.contains(u"--stop-on-stdin-eof"_s))
        arguments.append(u"--stop-on-stdin-eof"_s);
    m_process.setArguments(arguments + extraArguments);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression announce(uR"(^listening on (http://127\.0\.0\.1:(\d+))\n)"_s);
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
        const auto match = announce.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_url = match.captured(1);
            m_host = u"127.0.0.1"_s;
            m_port = match.captured(2).toInt();
            return true;
        }
    }
    m_error
        = u"no announcement; stdout: "_s + QString::fromUtf8(out) + u" stderr: "_s + QString::fromUtf8(standardError());
    return false;
}

int ServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    m_process.terminate();
    if (m_process.waitForFinished(5000))
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    m_process.kill();
    m_process.waitForFinished(2000);
    return -1;
}

QByteArray ServerProcess::standardError()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

} // namespace quendra::test
