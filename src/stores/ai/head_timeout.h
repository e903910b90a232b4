#pragma once

#include <QObject>

class QNetworkReply;

namespace quendra {

class Timer;

/// Gives a reply a limit on the arrival of its response head (status and headers). Qt's own
/// transfer timeout is an inactivity timer that reports a cancel, so this runs on our clock,
/// stops at the head, and remembers that it was the one that aborted.
class HeadTimeout : public QObject
{
    Q_OBJECT
public:
    HeadTimeout(QNetworkReply *reply, qint64 limitMs);

    bool timedOut() const { return m_timedOut; }

private:
    void expire();

    QNetworkReply *m_reply;
    Timer *m_timer;
    bool m_timedOut = false;
};

} // namespace quendra
