/*
 * Chooses a provider, sends it one user message and delivers the answer either streamed into a
 * buffer or as a whole text. Both ways first wait for AiServiceSettings to finish loading keys,
 * then choose from the shared provider table, which is built from GlobalConfig and rebuilt when
 * the settings change. Streaming spreads requests over the configured providers by the clock and
 * leaves the reading to AiStreamExchange; one-shot calls prefer a fixed provider and go through
 * readAnswer(). Failures end in showFailure(), which masks the key before the notice and the log
 * line are made.
 */
#include "ai_helper.h"

#include "ai_failure.h"
#include "ai_service_settings.h"
#include "ai_stream_exchange.h"
#include "global_config.h"
#include "head_timeout.h"
#include "json_writer.h"
#include "log.h"
#include "net/network.h"
#include "platform/clock.h"
#include "sse_line.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// An answer is at most 400 tokens; anything far beyond that is a broken or hostile server.
constexpr qint64 kMaxOneShotBytes = 8 * 1024 * 1024;

// Empty until first use. A reload replaces the list's content in place, so a reference from
// apiConfigs() sees the new entries.
std::optional<QList<ApiConfig>> g_configs;
qint64 g_headTimeoutMs = AiHelper::defaultHeadTimeoutMs;

// The order of the rows is a contract: oneShotIndex 2 means the second ark row. Both ark rows
// share one key and address, so setting up ark fills two places in the streaming choice.
QList<ApiConfig> buildConfigs()
{
    const InstallationSettings &s = GlobalConfig::instance().settings();
    return {
        { s.minimaxKey, s.minimaxUrl, u"abab6.5s-chat"_s, u"/v1/text/chatcompletion_v2"_s, u"minimax"_s },
        { s.arkKey, s.arkUrl, u"deepseek-v3-250324"_s, u"/api/v3/chat/completions"_s, u"ark"_s },
        { s.arkKey, s.arkUrl, u"doubao-1-5-lite-32k-250115"_s, u"/api/v3/chat/completions"_s, u"ark"_s },
        { s.dashscopeKey, s.dashscopeUrl, u"qwen3.5-flash"_s, u"/compatible-mode/v1/chat/completions"_s,
            u"dashscope"_s },
    };
}

void showFailure(AiFailure failure, const ApiConfig &config)
{
    // The not-configured case passes an empty config, and replacing an empty key would insert dots
    // between all characters of the detail.
    if (!config.apiKey.isEmpty())
        failure.detail.replace(config.apiKey, u"••••"_s); // an error text may quote what was sent
    aifailure::report(failure);
}

// Puts off the deletion to the event loop, because the coroutine that drops the reply may be
// running inside one of the reply's signals.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

/// The body as text by the charset of its content type: JSON without one is UTF-8, anything
/// else without one is Latin-1.
std::optional<QString> decodeBody(const QByteArray &body, const QString &contentType, AiFailure *failure)
{
    // For example, text/plain; charset="GBK" splits into the type text/plain and one parameter,
    // whose value becomes GBK without its quotes. If charset occurs twice, the last one counts.
    const QStringList parts = contentType.split(u';');
    const QString mimeType = parts.value(0).trimmed().toLower();
    QString charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString param = parts.at(i).trimmed();
        if (param.section(u'=', 0, 0).trimmed().compare("charset"_L1, Qt::CaseInsensitive) == 0) {
            charset = param.section(u'=', 1).trimmed();
            // The length check keeps a lone quote, which both starts and ends the text, from being
            // cut as a pair.
            if (charset.size() >= 2 && charset.startsWith(u'"') && charset.endsWith(u'"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset.isEmpty())
        charset = mimeType == "application/json"_L1 ? u"utf-8"_s : u"iso-8859-1"_s;
    QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::ConvertInitialBom);
    // An unknown charset name falls back to Latin-1, which has a character for each byte value, so
    // the decoding cannot fail and the JSON parser gets to judge the text.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    // decode() returns a lazy object; the conversion to QString is what runs it, so hasError()
    // means something only after this line.
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        *failure = AiFailure::unreadable(decoder.name() == QByteArrayView("UTF-8")
                ? aifailure::notUtf8()
                : u"The answer cannot be read as "_s + charset);
        return std::nullopt;
    }
    return text;
}

/// The content of the first choice's message of a one-shot answer.
std::optional<QString> readAnswer(QNetworkReply *reply, bool timedOut, bool tooLarge, AiFailure *failure)
{
    // The tests run from the most specific cause to the least. A timeout or size abort comes
    // first, since an aborted reply also reports an error of its own that would hide the real
    // reason.
    if (timedOut) {
        *failure = AiFailure::timedOut();
        return std::nullopt;
    }
    if (tooLarge) {
        *failure = AiFailure::unreadable(aifailure::tooLarge());
        return std::nullopt;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        *failure = AiFailure::network(reply->error(), reply->errorString());
        return std::nullopt;
    }
    // Tested before error(), because Qt also sets an error for statuses such as 401. Taken as a
    // transport error, that would tell the user to check the network instead of the key.
    if (status.toInt() != 200) {
        *failure = AiFailure::httpStatus(status.toInt());
        return std::nullopt;
    }
    // Reached with status 200 when the transfer broke after the head, so the body may be
    // incomplete.
    if (reply->error() != QNetworkReply::NoError) {
        *failure = AiFailure::network(reply->error(), reply->errorString());
        return std::nullopt;
    }
    const std::optional<QString> text
        = decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString(), failure);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    // The parser takes UTF-8 only, so the decoded text is encoded again whatever charset it came
    // in.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        *failure = AiFailure::unreadable(aifailure::badJson(error.errorString()));
        return std::nullopt;
    }
    QString wrong;
    const QJsonValue choice = firstChoice(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), &wrong);
    if (choice.isUndefined()) {
        *failure = AiFailure::unreadable(wrong);
        return std::nullopt;
    }
    const QJsonValue message = choice.toObject().value("message"_L1);
    if (!message.isObject()) {
        *failure = AiFailure::unreadable(aifailure::badShape());
        return std::nullopt;
    }
    const QJsonValue content = message.toObject().value("content"_L1);
    // A null or a list as content fails here; an empty text passes and is returned as the answer.
    if (!content.isString()) {
        *failure = AiFailure::unreadable(aifailure::contentNotText());
        return std::nullopt;
    }
    return content.toString();
}

} // namespace

const QList<ApiConfig> &AiHelper::apiConfigs()
{
    if (!g_configs)
        g_configs = buildConfigs();
    return *g_configs;
}

// Needs GlobalConfig to be up to date already. Requests under way keep the copy of the config they
// started with.
void AiHelper::reloadApiConfigs()
{
    g_configs = buildConfigs();
}

QNetworkRequest AiHelper::request(const ApiConfig &config)
{
    QNetworkRequest request(config.endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setRawHeader("Authorization", "Bearer " + config.apiKey.toUtf8());
    return request;
}

int AiHelper::streamingIndex(qint64 msSinceEpoch, int count)
{
    // Avoids a division by zero. The 0 is no valid position in an empty list, so streamingChoice()
    // checks for that itself.
    if (count <= 0)
        return 0;
    // The remainder takes the sign of the time: with count 4, 1001 gives 1, while -1 gives -1 and
    // is moved up to 3.
    const qint64 r = msSinceEpoch % count;
    return int(r < 0 ? r + count : r);
}

int AiHelper::streamingChoice(const QList<ApiConfig> &configs, qint64 msSinceEpoch)
{
    QList<int> usable;
    for (qsizetype i = 0; i < configs.size(); ++i) {
        if (configs.at(i).isConfigured())
            usable.append(int(i));
    }
    if (usable.isEmpty())
        return -1;
    // The clock picks a place among the usable positions, not in the full table. With positions 0
    // and 3 usable, 1001 ms gives 1001 % 2 = 1, which is position 3.
    return usable.at(streamingIndex(msSinceEpoch, int(usable.size())));
}

int AiHelper::oneShotChoice(const QList<ApiConfig> &configs)
{
    // The size check covers lists of fewer than three entries.
    if (oneShotIndex < configs.size() && configs.at(oneShotIndex).isConfigured())
        return oneShotIndex;
    for (qsizetype i = 0; i < configs.size(); ++i) {
        if (configs.at(i).isConfigured())
            return int(i);
    }
    return -1;
}

QByteArray AiHelper::requestBody(const QString &model, const QString &prompt, bool stream)
{
    JsonWriter w;
    w.beginObject();
    w.field(u"enable_thinking", false);
    w.field(u"model", model);
    w.key(u"messages").beginArray().beginObject();
    w.field(u"content", prompt).field(u"role", u"user");
    w.endObject().endArray();
    // A one-shot body leaves the field out rather than sending false.
    if (stream)
        w.field(u"stream", true);
    w.field(u"temperature", 0.5);
    w.field(u"max_tokens", 400);
    w.endObject();
    return w.take();
}

qint64 AiHelper::headTimeoutMs()
{
    return g_headTimeoutMs;
}

void AiHelper::setHeadTimeoutMs(qint64 ms)
{
    // Read when an exchange starts, so those already waiting keep their limit. AiConnectionTest
    // uses the same value.
    g_headTimeoutMs = ms;
}

QCoro::Task<> AiHelper::ChatWithAI(TextBuffer *buffer, QString prompt)
{
    // The outcome is dropped and the default Refusal::quiet applies, so a refused request ends
    // here without a notice.
    auto streaming = streamChat(buffer, std::move(prompt));
    co_await streaming;
}

QCoro::Task<AiHelper::StreamOutcome> AiHelper::streamChat(
    TextBuffer *buffer, QString prompt, AiCancelTokenPtr cancel, Refusal refusal)
{
    // Keys kept in the keyring are read at start; a request made meanwhile waits for them.
    auto keys = AiServiceSettings::instance().ready();
    co_await keys;
    // The cancel may have come during the wait for the keys; no request has gone out yet.
    if (cancel && cancel->isCancelled())
        co_return StreamOutcome::cancelled;
    // A provider left unset would fail every call the clock sends it, so only set-up ones count.
    const QList<ApiConfig> &configs = apiConfigs();
    const int chosen = streamingChoice(configs, Clock::instance().now().msecsSinceEpoch());
    if (chosen < 0) {
        showFailure(AiFailure::notConfigured(), {});
        co_return StreamOutcome::failed;
    }
    // Copied because the table can be reloaded while this coroutine is suspended, and the failure
    // path must mask the key that was really sent.
    const ApiConfig config = configs.at(chosen);
    logLine(u"调用"_s + config.model + u"模型"_s);

    QNetworkReply *reply = network()->post(request(config), requestBody(config.model, prompt, true));
    // The exchange gets a plain pointer to the token; the shared pointer held by this coroutine
    // keeps the token alive until the exchange is gone.
    AiStreamExchange exchange(reply, buffer, headTimeoutMs(), cancel.get());
    // Waiting for a finished() that was already emitted would suspend this coroutine for good.
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &AiStreamExchange::finished);
    // A cancel that came while the end was on its way still spares the user a notice.
    if (exchange.cancelled() || (cancel && cancel->isCancelled()))
        co_return StreamOutcome::cancelled;
    if (const std::optional<AiFailure> failure = exchange.failure()) {
        showFailure(*failure, config);
        co_return StreamOutcome::failed;
    }
    // A refusal is kept apart from a failure, and the caller's refusal argument decides whether
    // the user hears of it.
    if (!exchange.refused())
        co_return StreamOutcome::answered;
    if (refusal == Refusal::quiet)
        co_return StreamOutcome::refused;
    showFailure(AiFailure::httpStatus(exchange.status()), config);
    co_return StreamOutcome::failed;
}

QCoro::Task<QString> AiHelper::chatWithAIwait(QString prompt)
{
    auto keys = AiServiceSettings::instance().ready();
    co_await keys;
    const int chosen = oneShotChoice(apiConfigs());
    if (chosen < 0) {
        showFailure(AiFailure::notConfigured(), {});
        co_return QString();
    }
    // Copied for the same reason as in streamChat(): the table may change before the answer
    // arrives.
    const ApiConfig config = apiConfigs().at(chosen);
    logLine(u"调用"_s + config.model + u"模型"_s);

    std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        network()->post(request(config), requestBody(config.model, prompt, false)));
    QNetworkReply *raw = reply.get();
    const auto *head = new HeadTimeout(raw, headTimeoutMs());
    bool tooLarge = false;
    const QMetaObject::Connection sizeGuard
        = QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, &tooLarge](qint64 received, qint64) {
              if (received > kMaxOneShotBytes && !tooLarge) {
                  // The flag goes first, since abort() emits finished() and readAnswer() may run
                  // before it returns.
                  tooLarge = true;
                  raw->abort();
              }
          });
    co_await raw;
    // tooLarge is a local that the lambda holds by reference, and the reply outlives it until the
    // deferred deletion.
    QObject::disconnect(sizeGuard);

    AiFailure failure;
    const std::optional<QString> answer = readAnswer(raw, head->timedOut(), tooLarge, &failure);
    if (!answer) {
        showFailure(failure, config);
        co_return QString();
    }
    // An empty answer looks to the caller like a failure, except that no notice was shown.
    co_return *answer;
}

} // namespace quendra
