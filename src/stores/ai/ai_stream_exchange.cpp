#include "ai_stream_exchange.h"

#include "ai_cancel_token.h"
#include "ai_failure.h"
#include "head_timeout.h"
#include "platform/clock.h"
#include "sse_line.h"
#include "text_buffer.h"

#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// An answer is at most 400 tokens; a line this long means a broken or hostile server.
constexpr qsizetype kMaxLineBytes = 1024 * 1024;
} // namespace

AiStreamExchange::AiStreamExchange(QNetworkReply *reply, TextBuffer *buffer, qint64 headLimitMs, AiCancelToken *cancel)
    : m_reply(reply)
    , m_head(new HeadTimeout(reply, headLimitMs))
    , m_idle(Clock::instance().createTimer(this))
    , m_buffer(buffer)
{
    // A stream that stalls after its head would otherwise never end; what arrived is kept.
    m_idle->setSingleShot(true);
    connect(m_idle, &Timer::timeout, this, [this] { finish(AiFailure::timedOut()); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &AiStreamExchange::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &AiStreamExchange::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &AiStreamExchange::onFinished);
    // Only when the network manager itself goes away (the application is ending).
    connect(reply, &QObject::destroyed, this,
        [this] { finish(AiFailure::network(QNetworkReply::OperationCanceledError, u"The request was cancelled"_s)); });
    if (cancel)
        connect(cancel, &AiCancelToken::cancelled, this, &AiStreamExchange::onCancelled);
}

AiStreamExchange::~AiStreamExchange()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
}

bool AiStreamExchange::acceptStatus()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    const int code = status.toInt();
    if (code == 200 || (code >= 300 && code < 400 && !m_reply->isFinished()))
        return true; // a redirect is followed by the manager
    // A refused stream is the one quiet failure: nothing appended, nothing shown.
    m_refused = true;
    m_status = code;
    finish();
    return false;
}

void AiStreamExchange::onMetaData()
{
    if (!m_finished && acceptStatus())
        m_idle->start(kIdleLimitMs);
}

void AiStreamExchange::onReadyRead()
{
    if (m_finished || !acceptStatus())
        return;
    m_idle->start(kIdleLimitMs);
    const QList<QByteArray> lines = m_splitter.feed(m_reply->readAll());
    for (const QByteArray &line : lines) {
        if (!handle(line))
            return;
    }
    if (m_splitter.pendingSize() > kMaxLineBytes)
        finish(AiFailure::unreadable(aifailure::tooLarge()));
}

void AiStreamExchange::onFinished()
{
    if (m_finished)
        return;
    if (m_head->timedOut()) {
        finish(AiFailure::timedOut());
        return;
    }
    const bool hasStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (hasStatus && !acceptStatus())
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(AiFailure::network(m_reply->error(), m_reply->errorString()));
        return;
    }
    const QList<QByteArray> lines = m_splitter.feed(m_reply->readAll());
    for (const QByteArray &line : lines) {
        if (!handle(line))
            return;
    }
    if (const std::optional<QByteArray> last = m_splitter.finish(); last && !handle(*last))
        return;
    finish(); // the body ended without "[DONE]": keep what arrived
}

void AiStreamExchange::onCancelled()
{
    if (m_finished)
        return;
    m_cancelled = true;
    finish();
    // The cancel never comes from this reply's own signals, so the connection can go now; a
    // stalled server must not hold it until the waiter resumes.
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

bool AiStreamExchange::handle(const QByteArray &line)
{
    if (!m_buffer) {
        finish(); // the screen that wanted the answer is gone
        return false;
    }
    const SseLineResult result = handleSseLine(line);
    switch (result.kind) {
    case SseLineResult::Kind::ignore:
        return true;
    case SseLineResult::Kind::content:
        m_buffer->append(result.text);
        return !m_finished;
    case SseLineResult::Kind::done:
        finish();
        return false;
    case SseLineResult::Kind::failure:
        finish(AiFailure::unreadable(result.text));
        return false;
    }
    return false;
}

void AiStreamExchange::finish(std::optional<AiFailure> failure)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failure = std::move(failure);
    m_idle->stop();
    // Stop reading; lines after the end are never read. The connection is let go when the
    // exchange is destroyed, right after its waiter resumes (aborting from inside the reply's
    // own signal trips Qt's internal error bookkeeping).
    if (m_reply)
        m_reply->disconnect(this);
    Q_EMIT finished();
}

} // namespace quendra
