#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace quendra {

/// One running copy per profile: two copies would each run a server on the same database and
/// undo each other's changes. The first copy holds a lock file in the data folder and listens on
/// a local socket; a later start asks it to raise its window instead of running itself.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        /// This process holds the profile and listens for later starts.
        primary,
        /// Another copy holds the profile and has raised its window: exit.
        raisedRunning,
        /// Another copy holds the profile but did not answer in time: exit with errorString().
        notAnswering,
        /// The lock could not be taken or checked at all (errorString() says why): run unguarded.
        unguarded,
    };

    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// Takes the profile or hands over to its holder, trying for at most answerTimeoutMs.
    Outcome acquire(int answerTimeoutMs = 8000);

    QString lockFilePath() const { return m_lock.fileName(); }
    QString serverName() const { return m_serverName; }
    QString errorString() const { return m_error; }

    /// The socket of the copy that holds dataDir: in the runtime folder, named by a hash of it.
    static QString serverNameFor(const QString &dataDir);

Q_SIGNALS:
    /// A later start asked for the window.
    void raiseRequested();

private:
    bool listen();
    bool askToRaise(int timeoutMs);
    void answer();

    QLockFile m_lock;
    QString m_serverName;
    QString m_error;
    QLocalServer *m_server = nullptr;
};

/// SIGTERM and SIGINT end the event loop as a normal quit does, so the lock is released and the
/// embedded server stopped. A second such signal ends the process at once.
void quitOnTerminationSignals();

} // namespace quendra
