#pragma once

#include "sync_event_parser.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

namespace quendra {

class Timer;

/// The account's event stream (GET /sync/events), held open for the session it was opened in:
/// every change event is reported, and a stream that breaks is opened again after 1 s, 2 s, 4 s …
/// up to 60 s (back to 1 s once a stream has stayed up a while). A backend without the route
/// (404) is not asked again. Once the session ends nothing more is reported.
class SyncEventStream : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kFirstRetryMs = 1000;
    static constexpr qint64 kLastRetryMs = 60'000;
    /// A stream that stayed up this long was healthy: the next break waits the first step again.
    static constexpr qint64 kHealthyMs = 30'000;
    /// The backend says something every 25 s; this long without a byte means a dead connection
    /// (a machine that slept, a network that changed).
    static constexpr qint64 kSilenceMs = 60'000;
    /// An event this long is no event of ours.
    static constexpr qsizetype kMaxEventBytes = 64 * 1024;

    explicit SyncEventStream(QObject *parent = nullptr);
    ~SyncEventStream() override;

    /// Holds the stream for the current session from now on (again from the first wait).
    void open();
    /// Lets the stream go; nothing more is reported.
    void close();
    /// Open, or waiting to open again.
    bool isHeld() const { return m_held; }
    bool isConnected() const { return m_reply != nullptr; }
    /// The session it is held for.
    quint64 session() const { return m_session; }
    /// The wait before the next try while one is due, else 0.
    qint64 retryDelayMs() const { return m_retryDelayMs; }

Q_SIGNALS:
    /// The account's changes have reached seq.
    void changed(qint64 seq);
    /// The backend has no event stream (404); the stream is let go.
    void missing();

private:
    QCoro::Task<> _connect(quint64 attempt);
    void _onMetaData();
    void _onReadyRead();
    void _onFinished();
    /// The stream broke: let it go and try again after the next wait.
    void _broken();
    void _release();
    /// The status is not the stream's: false, and what it means is done.
    bool _acceptStatus();

    QPointer<QNetworkReply> m_reply;
    SyncEventParser m_parser;
    Timer *m_retry;
    Timer *m_silence;
    quint64 m_session = 0;
    quint64 m_attempt = 0;
    bool m_held = false;
    int m_failures = 0;
    qint64 m_retryDelayMs = 0;
    /// When the current stream's head came; -1 before.
    qint64 m_upSince = -1;
};

} // namespace quendra
