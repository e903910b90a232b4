#pragma once

#include "ai_failure.h"
#include "sse_line_splitter.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QNetworkReply;

namespace quendra {

class AiCancelToken;
class HeadTimeout;
class TextBuffer;
class Timer;

/// One streamed chat-completion answer: reads the reply's SSE lines as they arrive and appends
/// each content fragment to the buffer. Owns the reply and releases it when done.
class AiStreamExchange : public QObject
{
    Q_OBJECT
public:
    /// How long the stream may go without a byte once its head arrived.
    static constexpr qint64 kIdleLimitMs = 60'000;

    /// A cancel of cancel (when given) ends the exchange at once and lets the connection go.
    AiStreamExchange(QNetworkReply *reply, TextBuffer *buffer, qint64 headLimitMs, AiCancelToken *cancel = nullptr);
    ~AiStreamExchange() override;

    bool isFinished() const { return m_finished; }
    /// Why the exchange failed; none when it ended normally or silently.
    std::optional<AiFailure> failure() const { return m_failure; }
    /// The provider answered with a status other than success (a quiet failure).
    bool refused() const { return m_refused; }
    /// The refusing status, when refused.
    int status() const { return m_status; }
    /// Ended by its cancel token; nothing is to be shown.
    bool cancelled() const { return m_cancelled; }

Q_SIGNALS:
    void finished();

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onCancelled();
    /// False once the exchange has ended.
    bool acceptStatus();
    bool handle(const QByteArray &line);
    void finish(std::optional<AiFailure> failure = std::nullopt);

    QPointer<QNetworkReply> m_reply; // gone only if the network manager went first
    HeadTimeout *m_head;
    Timer *m_idle;
    QPointer<TextBuffer> m_buffer;
    SseLineSplitter m_splitter;
    std::optional<AiFailure> m_failure;
    bool m_finished = false;
    bool m_refused = false;
    bool m_cancelled = false;
    int m_status = 0;
};

} // namespace quendra
