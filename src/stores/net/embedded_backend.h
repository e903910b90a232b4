#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProcess>

namespace quendra {

class Timer;

/// The bundled quendra-server, run as a child process when no backend URL is configured: on
/// 127.0.0.1 with a port it picks itself and its database in the application's data folder. Once
/// it announces itself its URL becomes the backend URL. It is stopped when the application quits
/// and cannot outlive it (it is told to stop when its standard input closes and, on Linux, when
/// its parent dies).
class EmbeddedBackend : public QObject
{
    Q_OBJECT
public:
    enum class State { idle, starting, ready, failed };

    static EmbeddedBackend &instance();
    explicit EmbeddedBackend(QObject *parent = nullptr);
    ~EmbeddedBackend() override;

    /// Starts the server (without waiting) when GlobalConfig has no backend URL.
    void startIfNeeded();
    /// Starts the server on the given database file (without waiting).
    void start(const QString &databasePath);
    /// Finishes once the server has announced itself (true) or failed (false); false at once when
    /// nothing was started.
    QCoro::Task<bool> ready();
    /// Stops the server and waits briefly for it to go.
    void stop();

    State state() const { return m_state; }
    QString url() const { return m_url; }
    qint64 processId() const;

    /// The server program: $QUENDRA_SERVER_BIN, else quendra-server next to this executable.
    static QString defaultProgram();
    void setProgram(const QString &program) { m_program = program; }
    static constexpr qint64 kStartTimeoutMs = 5000;
    static constexpr int kMaxRestarts = 3;
    /// How long after a failed start a request tries to start the server again.
    static constexpr qint64 kRetryAfterFailureMs = 10'000;

Q_SIGNALS:
    /// The server announced itself or failed.
    void settled();
    /// The server could not be started (said once while it keeps failing) or has stopped for
    /// good. unwritableFolder: its data folder when that cannot be written, the usual cause on a
    /// user's machine; else empty.
    void failedToRun(const QString &unwritableFolder);

private:
    void _launch();
    void _readStandardOutput();
    void _readStandardError();
    void _onFinished(int exitCode, QProcess::ExitStatus status);
    void _fail(const QString &reason);
    QString _unwritableFolder() const;

    QString m_program;
    QString m_databasePath;
    QPointer<QProcess> m_process;
    Timer *m_startTimer = nullptr;
    State m_state = State::idle;
    QString m_url;
    QByteArray m_stdout;
    QByteArray m_stderr;
    int m_restarts = 0;
    qint64 m_failedAtMs = 0;
    bool m_stopping = false;
};

} // namespace quendra
