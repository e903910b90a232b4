#include "server_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quendra::test {

ServerProcess::ServerProcess()
    : m_databasePath(m_dir.filePath(u"server.db"_s))
{ }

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
    m_process.setProgram(binary());
    m_process.setArguments(QStringList { u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, m_databasePath } + extraArguments);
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
