/*
 * Aborts a reply whose head misses the limit; being the reply's child, it cannot outlive its raw
 * pointer.
 */
#include "head_timeout.h"

#include "platform/clock.h"

#include <QNetworkReply>

namespace quendra {

HeadTimeout::HeadTimeout(QNetworkReply *reply, qint64 limitMs)
    : QObject(reply)
    , m_reply(reply)
    , m_timer(Clock::instance().createTimer(this))
{
    connect(m_timer, &Timer::timeout, this, &HeadTimeout::expire);
    connect(reply, &QNetworkReply::metaDataChanged, m_timer, &Timer::stop);
    connect(reply, &QNetworkReply::finished, m_timer, &Timer::stop);
    m_timer->start(limitMs);
}

void HeadTimeout::expire()
{
    if (m_reply->isFinished())
        return;
    // Set before abort(), which emits finished() at once to handlers that read timedOut().
    m_timedOut = true;
    m_reply->abort();
}

} // namespace quendra
