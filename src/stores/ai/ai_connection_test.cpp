/*
 * Sends a greeting to one provider and turns the reply into a verdict with a sentence for the
 * user. probe() turns down incomplete settings without touching the network, then waits for the
 * reply under a head timeout and a size limit. outcome() judges the finished reply, and failures
 * that have an AiFailure take their words from the shared notices. The request is built by
 * AiHelper, so the test sends the same form of request as a one-shot chat.
 */
#include "ai_connection_test.h"

#include "ai_failure.h"
#include "ai_helper.h"
#include "head_timeout.h"
#include "net/network.h"
#include "sse_line.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The answer to a greeting is a few words; a test has no use for more.
constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

// The coroutine may resume inside the reply's own finished() signal, where deleting the reply
// directly would destroy the sender under its caller.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

AiConnectionResult failed(const AiFailure &failure)
{
    logLine(u"AI 连接测试失败："_s + failure.detail);
    const AiNotice said = aifailure::notice(failure);
    return { false, said.title + u"："_s + said.message };
}

AiConnectionResult outcome(QNetworkReply *reply, bool timedOut, bool tooLarge)
{
    // The two limits come before the status: a reply aborted for its size can already carry status
    // 200 and would otherwise be judged by its cut-off body.
    if (timedOut)
        return failed(AiFailure::timedOut());
    if (tooLarge)
        return { false, u"回答过大，不像聊天接口"_s };
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return failed(AiFailure::network(reply->error(), reply->errorString()));
    if (status.toInt() != 200)
        return failed(AiFailure::httpStatus(status.toInt()));
    QString failure;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    const QJsonValue choice = firstChoice(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), &failure);
    if (choice.isUndefined())
        return { false, u"回答的格式不对，这个地址可能不是聊天接口"_s };
    // A first choice is proof enough here; its message and text are not looked at.
    return { true, u"连接成功"_s };
}

} // namespace

QCoro::Task<AiConnectionResult> AiConnectionTest::probe(ApiConfig config)
{
    // The order decides the wording: with both fields empty the service counts as not set up, with
    // one empty that field is named.
    if (config.apiKey.isEmpty() && config.apiUrl.isEmpty())
        co_return AiConnectionResult { false, u"未配置"_s };
    if (config.apiUrl.isEmpty())
        co_return AiConnectionResult { false, u"缺少接口地址"_s };
    if (!config.endpoint().isValid())
        co_return AiConnectionResult { false, u"接口地址无效"_s };
    // Past this point the key is not empty, which the masking at the end needs: replacing an empty
    // text would put dots between all characters.
    if (config.apiKey.isEmpty())
        co_return AiConnectionResult { false, u"缺少 API 密钥"_s };

    std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        network()->post(AiHelper::request(config), AiHelper::requestBody(config.model, u"你好"_s, false)));
    QNetworkReply *raw = reply.get();
    const auto *head = new HeadTimeout(raw, AiHelper::headTimeoutMs());
    bool tooLarge = false;
    const QMetaObject::Connection sizeGuard
        = QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, &tooLarge](qint64 received, qint64) {
              if (received > kMaxAnswerBytes && !tooLarge) {
                  // Set before abort(), which emits finished() and may resume the coroutine before
                  // it returns.
                  tooLarge = true;
                  raw->abort();
              }
          });
    co_await raw;
    // The lambda refers to a local of this coroutine, while the reply lives on until its deferred
    // deletion.
    QObject::disconnect(sizeGuard);

    AiConnectionResult result = outcome(raw, head->timedOut(), tooLarge);
    // An error text may quote what was sent; the key never reaches the screen.
    result.message.replace(config.apiKey, u"••••"_s);
    co_return result;
}

} // namespace quendra
