#pragma once

#include "ai_cancel_token.h"
#include "api_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QString>

namespace quendra {

class TextBuffer;

/// The only client of the cloud language models: one user message per exchange, answered
/// streamed into a text buffer or whole. Failures never reach the caller; they show an error
/// notice that says what to do (a refused stream stays silent unless its caller counts it as a
/// failure).
class AiHelper
{
public:
    /// Position in apiConfigs() of the provider one-shot calls go to when it is set up.
    static constexpr int oneShotIndex = 2;
    static constexpr qint64 defaultHeadTimeoutMs = 20'000;

    /// The four providers in their fixed order, built from the installation settings on first use.
    static const QList<ApiConfig> &apiConfigs();
    /// Builds the table again from the current settings (tests change them).
    static void reloadApiConfigs();

    /// The streaming provider for a wall-clock time: ms modulo count, never negative.
    static int streamingIndex(qint64 msSinceEpoch, int count);
    /// Position in configs of the streaming provider at a wall-clock time: the clock picks among
    /// the providers that are set up, so with all set up it is streamingIndex over all of them.
    /// -1 when none is.
    static int streamingChoice(const QList<ApiConfig> &configs, qint64 msSinceEpoch);
    /// Position of the one-shot provider: oneShotIndex when it is set up, otherwise the first
    /// provider that is; -1 when none is.
    static int oneShotChoice(const QList<ApiConfig> &configs);
    /// A POST to the provider's endpoint with its bearer key.
    static QNetworkRequest request(const ApiConfig &config);
    /// The request body, keys in the order the providers are known to accept.
    static QByteArray requestBody(const QString &model, const QString &prompt, bool stream);

    /// Streams the answer to prompt into buffer, fragment by fragment. Does not clear buffer
    /// first. Completes when the answer ended, failed or was refused.
    static QCoro::Task<> ChatWithAI(TextBuffer *buffer, QString prompt);
    enum class StreamOutcome {
        answered, ///< the answer ended normally
        failed, ///< the error notice was shown
        refused, ///< the provider refused the request; nothing was shown
        cancelled, ///< the cancel token ended it; nothing was shown
    };
    /// What a status other than success means to the caller.
    enum class Refusal {
        quiet, ///< the answer is just empty
        failure, ///< a failure like any other: the notice names the status
    };
    /// ChatWithAI that tells how the exchange ended. A cancel of cancel ends it at once, before
    /// or after the request went out.
    static QCoro::Task<StreamOutcome> streamChat(
        TextBuffer *buffer, QString prompt, AiCancelTokenPtr cancel = {}, Refusal refusal = Refusal::quiet);
    /// The whole answer to prompt, or the empty text when anything failed.
    static QCoro::Task<QString> chatWithAIwait(QString prompt);

    /// Limit on the arrival of a response head; tests may shorten it.
    static qint64 headTimeoutMs();
    static void setHeadTimeoutMs(qint64 ms);
};

} // namespace quendra
