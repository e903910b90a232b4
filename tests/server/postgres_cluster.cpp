#include "postgres_cluster.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUrl>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace Qt::StringLiterals;

namespace quendra::test {

namespace {

constexpr int kStartTimeoutSeconds = 30;

// The newest installed PostgreSQL's programs.
QString findBinaries()
{
    const QString given = qEnvironmentVariable("QUENDRA_TEST_PG_BIN");
    if (!given.isEmpty())
        return given;
    QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
        [&numeric](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QString bin = u"/usr/lib/postgresql/"_s + version + u"/bin"_s;
        if (QFile::exists(bin + u"/initdb"_s) && QFile::exists(bin + u"/pg_ctl"_s))
            return bin;
    }
    return {};
}

int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// PostgreSQL's own variables from the surroundings would steer the tools elsewhere.
QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &key : environment.keys()) {
        if (key.startsWith(u"PG"_s))
            environment.remove(key);
    }
    return environment;
}

// Stops the cluster and removes its folder once its standard input closes: when the test process
// ends, however it ends. In a process group of its own, it takes no terminal's signals.
const char kGuardianScript[] = R"(trap '' INT HUP TERM PIPE
dir=$1
shift
cat >/dev/null
"$@" stop -D "$dir/data" -m immediate -w -t 20 >/dev/null 2>&1
rm -rf "$dir")";

} // namespace

PostgresCluster *PostgresCluster::shared(QString *error)
{
    static std::unique_ptr<PostgresCluster> cluster;
    static QString failure;
    if (!cluster && failure.isEmpty()) {
        std::unique_ptr<PostgresCluster> started(new PostgresCluster);
        if (started->start(&failure))
            cluster = std::move(started);
    }
    if (!cluster)
        *error = failure;
    return cluster.get();
}

PostgresCluster::~PostgresCluster()
{
    if (m_guardianInput >= 0)
        ::close(m_guardianInput);
    if (m_guardian > 0) {
        // Only POSIX here: this may run after the application object is gone.
        for (int i = 0; i < 600; ++i) {
            if (::waitpid(m_guardian, nullptr, WNOHANG) != 0)
                break;
            ::usleep(50 * 1000);
        }
    }
}

bool PostgresCluster::run(const QString &program, const QStringList &arguments, int timeoutMs, QString *output)
{
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_runAs.isEmpty())
        process.start(program, arguments);
    else
        process.start(m_runAs.first(), m_runAs.mid(1) + QStringList { program } + arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString PostgresCluster::tail(const QString &file) const
{
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = log.readAll();
    return QString::fromLocal8Bit(text.right(2000));
}

bool PostgresCluster::start(QString *error)
{
    m_bin = findBinaries();
    if (m_bin.isEmpty()) {
        *error = u"PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): ./test.sh installs it, "
                 "or apt-get install postgresql"_s;
        return false;
    }

    // initdb refuses to run as root: then the cluster belongs to an unprivileged user.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    QString base = QDir::tempPath();
    if (uid == 0) {
        QString name = qEnvironmentVariable("QUENDRA_TEST_PG_USER");
        const passwd *account = nullptr;
        for (const QString &candidate : { name, u"postgres"_s, u"nobody"_s }) {
            if (!candidate.isEmpty() && (account = ::getpwnam(candidate.toLocal8Bit().constData())))
                break;
        }
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
        if (!account || setpriv.isEmpty()) {
            *error = u"Running as root, the cluster needs an unprivileged user (postgres or nobody) and setpriv"_s;
            return false;
        }
        uid = account->pw_uid;
        gid = account->pw_gid;
        m_runAs = { setpriv, u"--reuid=%1"_s.arg(uid), u"--regid=%1"_s.arg(gid), u"--init-groups"_s, u"--"_s };
        base = u"/tmp"_s; // every user may pass through it
    }

    QByteArray pattern = QFile::encodeName(base + u"/quendra-pg-XXXXXX"_s);
    if (!::mkdtemp(pattern.data())) {
        *error = u"Cannot make a folder under "_s + base;
        return false;
    }
    m_dir = QFile::decodeName(pattern);
    if (::chown(pattern.constData(), uid, gid) != 0) {
        *error = u"Cannot give "_s + m_dir + u" to the cluster's user"_s;
        QDir(m_dir).removeRecursively();
        return false;
    }

    // From here on the guardian removes the folder, whatever happens.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = u"Cannot make a pipe"_s;
        QDir(m_dir).removeRecursively();
        return false;
    }
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        QList<QByteArray> words { "/bin/sh", "-c", kGuardianScript, "quendra-pg-guardian", pattern };
        for (const QString &word : m_runAs)
            words.append(word.toLocal8Bit());
        words.append(QFile::encodeName(m_bin + u"/pg_ctl"_s));
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_guardian, "/bin/sh", &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipeFds[0]);
        m_guardianInput = pipeFds[1];
        if (spawned != 0) {
            m_guardian = -1;
            *error = u"Cannot start the cluster's guardian"_s;
            QDir(m_dir).removeRecursively();
            return false;
        }
    }

    m_password = QString::number(QRandomGenerator::system()->generate64(), 36) + u"-pw"_s;
    const QString passwordFile = m_dir + u"/password"_s;
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_password.toUtf8()) < 0) {
            *error = u"Cannot write "_s + passwordFile;
            return false;
        }
    }
    if (::chown(QFile::encodeName(passwordFile).constData(), uid, gid) != 0) {
        *error = u"Cannot give "_s + passwordFile + u" to the cluster's user"_s;
        return false;
    }
    const QString data = m_dir + u"/data"_s;
    QString output;
    if (!run(m_bin + u"/initdb"_s,
            { u"-D"_s, data, u"-U"_s, user(), u"--auth=scram-sha-256"_s, u"--pwfile="_s + passwordFile, u"-E"_s,
                u"UTF8"_s, u"--no-locale"_s, u"--no-sync"_s, u"--no-instructions"_s },
            60000, &output)) {
        *error = u"initdb failed: "_s + output;
        return false;
    }
    QFile::remove(passwordFile);

    // Throwaway data: durability is not wanted, speed is.
    {
        QFile conf(data + u"/postgresql.conf"_s);
        if (!conf.open(QIODevice::Append)) {
            *error = u"Cannot extend "_s + conf.fileName();
            return false;
        }
        conf.write(u"\nunix_socket_directories = '%1'\nlisten_addresses = '127.0.0.1'\nfsync = off\n"
                   "synchronous_commit = off\nfull_page_writes = off\nshared_buffers = 32MB\n"
                   "max_connections = 150\n"_s.arg(m_dir)
                       .toUtf8());
    }
    // The free port may be taken before the server binds it: then another one.
    const QString log = m_dir + u"/postgres.log"_s;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeLoopbackPort();
        QFile conf(data + u"/postgresql.conf"_s);
        if (!conf.open(QIODevice::Append)) {
            *error = u"Cannot extend "_s + conf.fileName();
            return false;
        }
        conf.write(u"port = %1\n"_s.arg(m_port).toUtf8());
        conf.close();
        // -w: back once the server accepts connections, or after the time-out.
        if (run(m_bin + u"/pg_ctl"_s,
                { u"start"_s, u"-D"_s, data, u"-l"_s, log, u"-w"_s, u"-t"_s, QString::number(kStartTimeoutSeconds),
                    u"-s"_s },
                (kStartTimeoutSeconds + 5) * 1000, &output))
            return true;
        if (!tail(log).contains(u"could not bind"_s))
            break;
    }
    *error = u"The PostgreSQL server did not start: "_s + output + u"\n"_s + tail(log);
    return false;
}

bool PostgresCluster::restart(QString *error)
{
    QString output;
    if (run(m_bin + u"/pg_ctl"_s,
            { u"restart"_s, u"-D"_s, m_dir + u"/data"_s, u"-l"_s, m_dir + u"/postgres.log"_s, u"-m"_s, u"fast"_s,
                u"-w"_s, u"-t"_s, QString::number(kStartTimeoutSeconds), u"-s"_s },
            (kStartTimeoutSeconds * 2 + 5) * 1000, &output))
        return true;
    *error = u"pg_ctl restart failed: "_s + output + u"\n"_s + tail(m_dir + u"/postgres.log"_s);
    return false;
}

QString PostgresCluster::createDatabase(QString *error)
{
    const QString name = u"quendra_"_s + QString::number(++m_databases);
    bool ok = false;
    query(u"postgres"_s, u"CREATE DATABASE "_s + name, &ok);
    if (!ok) {
        *error = u"CREATE DATABASE failed; "_s + tail(m_dir + u"/postgres.log"_s);
        return {};
    }
    return name;
}

QString PostgresCluster::url(const QString &database, Form form) const
{
    const QString password = QString::fromLatin1(QUrl::toPercentEncoding(m_password));
    switch (form) {
    case Form::socket:
        return u"postgresql://%1:%2@/%3?host=%4&port=%5"_s.arg(user(), password, database, m_dir).arg(m_port);
    case Form::socketWithoutPassword:
        return u"postgresql:///%1?host=%2&port=%3&user=%4"_s.arg(database, m_dir).arg(m_port).arg(user());
    case Form::tcp:
        return u"postgresql://%1:%2@127.0.0.1:%3/%4"_s.arg(user(), password).arg(m_port).arg(database);
    }
    return {};
}

QVariant PostgresCluster::query(const QString &database, const QString &sql, bool *ok)
{
    static int connections = 0;
    const QString name = u"quendra-test-admin-"_s + QString::number(++connections);
    QVariant value;
    bool ran = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(m_dir);
        db.setPort(m_port);
        db.setDatabaseName(database);
        db.setUserName(user());
        db.setPassword(m_password);
        if (db.open()) {
            QSqlQuery q(db);
            ran = q.exec(sql);
            if (!ran)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            else if (q.isSelect() && q.next())
                value = q.value(0);
        } else {
            qWarning("Cannot reach the test cluster: %s", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        *ok = ran;
    return value;
}

} // namespace quendra::test
