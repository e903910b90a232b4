/*
 * Sends prompts to chat-completion services, either streamed into a TextBuffer or as one whole
 * answer. Both ways first wait for the keys, then pick a configuration, stop with a notice if it
 * isn't configured, and post a body built by requestBody. Streaming leaves the exchange to
 * AiStreamExchange and maps its end to a StreamOutcome; the one-shot way guards time and size
 * itself and lets readAnswer check and unpack the reply. The configuration list is built on first
 * use and kept until reloadApiConfigs.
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
#include "notices/neo_snackbar.h"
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

std::optional<QList<ApiConfig>> g_configs;
qint64 g_headTimeoutMs = AiHelper::defaultHeadTimeoutMs;

// The order matters, since configurations are chosen by position: streamingIndex picks one by the
// clock and oneShotIndex is a fixed place. The ark settings appear twice with different models, so
// two of the four streaming places use the same key and address.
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

void showFailure(const QString &message)
{
    showNeoSnack(u"Error"_s, message, true);
}

// Lets a unique_ptr own a QObject whose signal handlers may still be running: deletion waits for
// the event loop.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

/// The body as text by the charset of its content type: JSON without one is UTF-8, anything
/// else without one is Latin-1.
std::optional<QString> decodeBody(const QByteArray &body, const QString &contentType, QString *failure)
{
    const QStringList parts = contentType.split(u';');
    const QString mimeType = parts.value(0).trimmed().toLower();
    QString charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString param = parts.at(i).trimmed();
        // Takes the name before the first "=" and, below, everything after it as the value. For
        // text/html; Charset="GBK" the name matches despite its case and the quotes are stripped,
        // which leaves GBK.
        if (param.section(u'=', 0, 0).trimmed().compare("charset"_L1, Qt::CaseInsensitive) == 0) {
            charset = param.section(u'=', 1).trimmed();
            if (charset.size() >= 2 && charset.startsWith(u'"') && charset.endsWith(u'"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset.isEmpty())
        charset = mimeType == "application/json"_L1 ? u"utf-8"_s : u"iso-8859-1"_s;
    // The flag keeps a leading byte order mark in the text as a character instead of dropping it.
    QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::ConvertInitialBom);
    // A charset the decoder doesn't know falls back to Latin-1, which has a character for each
    // byte and so cannot fail.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        *failure = decoder.name() == QByteArrayView("UTF-8") ? aifailure::notUtf8()
                                                             : u"The answer cannot be read as "_s + charset;
        return std::nullopt;
    }
    return text;
}

/// The content of the first choice's message of a one-shot answer.
std::optional<QString> readAnswer(QNetworkReply *reply, bool timedOut, bool tooLarge, QString *failure)
{
    // The two reasons for which this side gives up come first; the reply's own error text would
    // only speak of a cancelled operation.
    if (timedOut) {
        *failure = aifailure::timedOut();
        return std::nullopt;
    }
    if (tooLarge) {
        *failure = u"The answer is too large"_s;
        return std::nullopt;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived, for instance when the host wasn't found, so the
    // network error is the best description.
    if (!status.isValid()) {
        *failure = reply->errorString();
        return std::nullopt;
    }
    // Checked before error(), because Qt also reports an HTTP status such as 404 as a reply error,
    // and the notice should show the number.
    if (status.toInt() != 200) {
        *failure = aifailure::status(status.toInt());
        return std::nullopt;
    }
    // The status can be 200 and the transfer still break off afterwards; a partial body must not
    // be parsed.
    if (reply->error() != QNetworkReply::NoError) {
        *failure = reply->errorString();
        return std::nullopt;
    }
    const std::optional<QString> text
        = decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString(), failure);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    // QJsonDocument reads only UTF-8, so the decoded text is encoded again whatever charset it
    // arrived in.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        *failure = aifailure::badJson(error.errorString());
        return std::nullopt;
    }
    // A document that isn't an object is passed on as an undefined value. An undefined result
    // means there is no usable choice, with the failure text left to firstChoice.
    const QJsonValue choice = firstChoice(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), failure);
    if (choice.isUndefined())
        return std::nullopt;
    const QJsonValue message = choice.toObject().value("message"_L1);
    if (!message.isObject()) {
        *failure = aifailure::badShape();
        return std::nullopt;
    }
    const QJsonValue content = message.toObject().value("content"_L1);
    if (!content.isString()) {
        *failure = aifailure::contentNotText();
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

void AiHelper::reloadApiConfigs()
{
    // Assigns over the list that apiConfigs() hands out by reference, so a caller must not keep a
    // reference to an element across a reload. The coroutines here copy their configuration before
    // they suspend on the network.
    g_configs = buildConfigs();
}

QNetworkRequest AiHelper::request(const ApiConfig &config)
{
    QNetworkRequest request(config.endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setRawHeader("Authorization", "Bearer " + config.apiKey.toUtf8());
    return request;
}

// Spreads requests over the configurations by the millisecond: with four of them, 1003 gives 3 and
// 1004 gives 0. A count of zero or less gives 0, which avoids a division by zero but is no valid
// index into an empty list.
int AiHelper::streamingIndex(qint64 msSinceEpoch, int count)
{
    if (count <= 0)
        return 0;
    const qint64 r = msSinceEpoch % count;
    // The remainder takes the sign of the dividend in C++, so a time before 1970 needs a shift: -1
    // % 4 is -1 and becomes 3.
    return int(r < 0 ? r + count : r);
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
    // Left out altogether, not sent as false, for a one-shot request.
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
    g_headTimeoutMs = ms;
}

QCoro::Task<> AiHelper::ChatWithAI(TextBuffer *buffer, QString prompt)
{
    auto streaming = streamChat(buffer, std::move(prompt));
    co_await streaming;
}

QCoro::Task<AiHelper::StreamOutcome> AiHelper::streamChat(
    TextBuffer *buffer, QString prompt, AiCancelTokenPtr cancel, Refusal refusal)
{
    // Keys kept in the keyring are read at start; a request made meanwhile waits for them.
    auto keys = AiServiceSettings::instance().ready();
    co_await keys;
    // The wait for the keys may have been long; a cancel during it ends here, before anything is
    // sent or shown.
    if (cancel && cancel->isCancelled())
        co_return StreamOutcome::cancelled;
    const QList<ApiConfig> &configs = apiConfigs();
    const ApiConfig config = configs.at(streamingIndex(Clock::instance().now().msecsSinceEpoch(), int(configs.size())));
    logLine(u"调用"_s + config.model + u"模型"_s);
    if (!config.isConfigured()) {
        showFailure(aifailure::notConfigured(config.setting));
        co_return StreamOutcome::failed;
    }

    QNetworkReply *reply = network()->post(request(config), requestBody(config.model, prompt, true));
    AiStreamExchange exchange(reply, buffer, headTimeoutMs(), cancel.get());
    // Awaiting the signal after it was emitted would never resume, so an exchange that has already
    // ended is not awaited.
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &AiStreamExchange::finished);
    // A cancel that came while the end was on its way still spares the user a notice.
    if (exchange.cancelled() || (cancel && cancel->isCancelled()))
        co_return StreamOutcome::cancelled;
    if (const std::optional<QString> failure = exchange.failure()) {
        showFailure(*failure);
        co_return StreamOutcome::failed;
    }
    if (!exchange.refused())
        co_return StreamOutcome::answered;
    // With a quiet refusal the caller gets the outcome and no notice is shown, so it can react in
    // its own way. Otherwise the status is shown and the refusal counts as a failure.
    if (refusal == Refusal::quiet)
        co_return StreamOutcome::refused;
    showFailure(aifailure::status(exchange.status()));
    co_return StreamOutcome::failed;
}

// Gives an empty string on failure, after a notice. An answer whose content is empty looks the
// same to the caller, only without the notice.
QCoro::Task<QString> AiHelper::chatWithAIwait(QString prompt)
{
    auto keys = AiServiceSettings::instance().ready();
    co_await keys;
    const ApiConfig config = apiConfigs().at(oneShotIndex);
    logLine(u"调用"_s + config.model + u"模型"_s);
    if (!config.isConfigured()) {
        showFailure(aifailure::notConfigured(config.setting));
        co_return QString();
    }

    // The reply is released on each way out of the coroutine, but through the event loop, as the
    // coroutine may be resumed from one of the reply's own signals.
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        network()->post(request(config), requestBody(config.model, prompt, false)));
    QNetworkReply *raw = reply.get();
    const auto *head = new HeadTimeout(raw, headTimeoutMs());
    bool tooLarge = false;
    const QMetaObject::Connection sizeGuard
        = QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, &tooLarge](qint64 received, qint64) {
              // The body is buffered by the reply until it ends, so the size is watched while it
              // arrives. The flag is set before abort(), which ends the wait below and can itself
              // emit signals; a repeated call then does nothing.
              if (received > kMaxOneShotBytes && !tooLarge) {
                  tooLarge = true;
                  raw->abort();
              }
          });
    co_await raw;
    // The handler refers to tooLarge in this coroutine's frame, while the reply lives on until its
    // deferred deletion. Disconnecting keeps a late signal from touching a variable that is gone.
    QObject::disconnect(sizeGuard);

    QString failure;
    const std::optional<QString> answer = readAnswer(raw, head->timedOut(), tooLarge, &failure);
    if (!answer) {
        showFailure(failure);
        co_return QString();
    }
    co_return *answer;
}

} // namespace quendra
