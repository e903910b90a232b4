/*
 * Keeps one long-lived GET running and turns its bytes into changed signals. _connect prepares and
 * sends the request, the reply's signals lead to the status check and the parser, and a break goes
 * to _broken, which releases the reply and arms m_retry to call _connect again. m_attempt numbers
 * the tries: open, close and the retry timer raise it, so work begun under an older number can
 * tell that it is stale.
 */
#include "sync_event_stream.h"

#include "net/backend_api.h"
#include "net/network.h"
#include "platform/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace quendra {

SyncEventStream::SyncEventStream(QObject *parent)
    : QObject(parent)
    , m_retry(Clock::instance().createTimer(this))
    , m_silence(Clock::instance().createTimer(this))
{
    m_retry->setSingleShot(true);
    m_silence->setSingleShot(true);
    connect(m_retry, &Timer::timeout, this, [this] {
        m_retryDelayMs = 0;
        if (m_held)
            _connect(++m_attempt);
    });
    connect(m_silence, &Timer::timeout, this, &SyncEventStream::_broken);
}

SyncEventStream::~SyncEventStream()
{
    _release();
}

void SyncEventStream::open()
{
    close();
    m_held = true;
    m_session = BackendClient::instance().session();
    _connect(++m_attempt);
}

void SyncEventStream::close()
{
    m_held = false;
    // A _connect still waiting for prepare sees the new number when it resumes and gives up.
    ++m_attempt;
    m_failures = 0;
    m_retryDelayMs = 0;
    m_retry->stop();
    _release();
}

QCoro::Task<> SyncEventStream::_connect(quint64 attempt)
{
    // The object may be destroyed while prepare is awaited, so self is tested before a member is
    // read after the wait.
    QPointer<SyncEventStream> self(this);
    auto &client = BackendClient::instance();
    QNetworkRequest request;
    try {
        auto preparing = client.prepare(api::syncEvents);
        request = co_await preparing;
    } catch (const BackendError &error) {
        if (!self || attempt != m_attempt)
            co_return;
        if (error.kind() == BackendError::Kind::sessionEnded)
            close();
        else
            _broken(); // no backend yet: it may come
        co_return;
    }
    if (!self || attempt != m_attempt || !m_held)
        co_return;
    if (!client.isCurrent(m_session)) {
        close();
        co_return;
    }
    // Open for as long as it lasts; silence is judged by our own timer.
    request.setTransferTimeout(0);
    request.setRawHeader("Accept", "text/event-stream");
    // A fresh parser drops half an event left over from the connection before.
    m_parser = SyncEventParser();
    m_upSince = -1;
    QNetworkReply *reply = network()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &SyncEventStream::_onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &SyncEventStream::_onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &SyncEventStream::_onFinished);
    // Started before the head arrives, so a connection that never answers runs into the same
    // limit.
    m_silence->start(kSilenceMs);
}

bool SyncEventStream::_acceptStatus()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    const int code = status.toInt();
    if (code == 200) {
        // This runs for the head and again for each read; only the first 200 may set the time, or
        // the stream would never grow old enough to count as healthy.
        if (m_upSince < 0)
            m_upSince = Clock::instance().monotonicMs();
        return true;
    }
    if (code == 404) {
        close();
        Q_EMIT missing();
        return false;
    }
    _broken();
    return false;
}

void SyncEventStream::_onMetaData()
{
    if (m_reply)
        _acceptStatus();
}

void SyncEventStream::_onReadyRead()
{
    if (!m_reply || !_acceptStatus())
        return;
    if (!BackendClient::instance().isCurrent(m_session)) {
        close();
        return;
    }
    m_silence->start(kSilenceMs);
    const QList<qint64> seqs = m_parser.feed(m_reply->readAll());
    if (m_parser.pendingSize() > kMaxEventBytes) {
        _broken();
        return;
    }
    // A listener may close and at once reopen, which leaves m_held true again; the changed number
    // still shows that these sequence numbers belong to the old stream.
    const quint64 attempt = m_attempt;
    for (qint64 seq : seqs) {
        Q_EMIT changed(seq);
        // A listener may have let the stream go.
        if (attempt != m_attempt || !m_reply)
            return;
    }
}

void SyncEventStream::_onFinished()
{
    if (!m_reply)
        return;
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !_acceptStatus())
        return;
    _broken(); // the backend ended it (a restart, a load balancer's idle limit): come back
}

void SyncEventStream::_broken()
{
    // Worked out before _release, which sets m_upSince back to -1.
    const bool healthy = m_upSince >= 0 && Clock::instance().monotonicMs() - m_upSince >= kHealthyMs;
    _release();
    if (!m_held)
        return;
    if (healthy)
        m_failures = 0;
    // Failures 0, 1 and 2 give 1000, 2000 and 4000 ms; 6 gives 64000, cut to 60000. The shift
    // stops at 16 because m_failures goes on growing while the backend is away, and an unbounded
    // shift would overflow.
    m_retryDelayMs = std::min(kLastRetryMs, kFirstRetryMs << std::min(m_failures, 16));
    ++m_failures;
    m_retry->start(m_retryDelayMs);
}

void SyncEventStream::_release()
{
    m_silence->stop();
    m_upSince = -1;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // Disconnected before the abort, whose finished signal would otherwise reach _onFinished and
    // could be taken for a break of the next stream.
    reply->disconnect(this);
    // Often called from the reply's own signal, where it may be neither aborted nor deleted.
    QTimer::singleShot(0, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    });
}

} // namespace quendra
