#pragma once

#include <QString>
#include <QVariant>
#include <sys/types.h>

namespace quendra::test {

/// A throwaway PostgreSQL cluster of the test process's own: initdb in a temporary folder (run as
/// an unprivileged user when the tests run as root: QUENDRA_TEST_PG_USER, else "postgres", else
/// "nobody"), password authentication, a Unix socket in that folder and a free loopback port.
/// The binaries are the newest under /usr/lib/postgresql/*/bin (or QUENDRA_TEST_PG_BIN). A
/// guardian process stops the cluster and removes the folder when the test process ends,
/// however it ends.
class PostgresCluster
{
public:
    /// The process's cluster, started on first use (a few seconds); nullptr with error set when
    /// it cannot start.
    static PostgresCluster *shared(QString *error);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    enum class Form {
        socket, ///< postgresql://USER:PASSWORD@/DB?host=DIR&port=N
        socketWithoutPassword, ///< postgresql:///DB?host=DIR&port=N&user=USER
        tcp, ///< postgresql://USER:PASSWORD@127.0.0.1:N/DB
    };

    /// A new empty database; its name, or "" with error set.
    QString createDatabase(QString *error);
    QString url(const QString &database, Form form = Form::socket) const;

    QString socketDirectory() const { return m_dir; }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("quendra"); }
    QString password() const { return m_password; }

    /// Runs sql in database as the cluster's superuser; the first column of the first row (an
    /// invalid QVariant when there is none). ok, when given, tells whether it ran.
    QVariant query(const QString &database, const QString &sql, bool *ok = nullptr);

    /// Stops the server (fast: sessions are ended) and starts it again on the same socket and
    /// port; true once it accepts connections again.
    bool restart(QString *error);

private:
    PostgresCluster() = default;
    bool start(QString *error);
    bool run(const QString &program, const QStringList &arguments, int timeoutMs, QString *output);
    QString tail(const QString &file) const;

    QString m_bin;
    QString m_dir;
    QString m_password;
    QStringList m_runAs; // the command prefix that runs a program as the cluster's user
    int m_port = 0;
    int m_databases = 0;
    int m_guardianInput = -1;
    pid_t m_guardian = -1;
};

} // namespace quendra::test
