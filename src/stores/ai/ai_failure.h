#pragma once

#include "log.h"
#include "notices/neo_snackbar.h"

#include <QNetworkReply>
#include <QString>

namespace quendra {

using namespace Qt::StringLiterals;

/// Why an AI exchange failed, in the few kinds a user can do something about.
enum class AiFailureKind {
    timeout, ///< no answer in time
    connection, ///< the provider could not be reached
    status, ///< the provider answered with an error status
    unreadable, ///< an answer came but could not be read
    notConfigured, ///< no provider is set up
};

/// A failed AI exchange: its kind for the user, its technical detail for the log only.
struct AiFailure
{
    AiFailureKind kind = AiFailureKind::connection;
    int status = 0; ///< the HTTP status, for AiFailureKind::status
    QString detail; ///< never shown; may be English; never carries a key

    bool operator==(const AiFailure &) const = default;

    static AiFailure timedOut() { return { AiFailureKind::timeout, 0, u"The request timed out"_s }; }
    static AiFailure unreadable(const QString &detail) { return { AiFailureKind::unreadable, 0, detail }; }
    static AiFailure httpStatus(int code)
    {
        return { AiFailureKind::status, code, u"请求失败: "_s + QString::number(code) };
    }
    static AiFailure notConfigured()
    {
        return { AiFailureKind::notConfigured, 0, u"no AI provider has both an endpoint and a key"_s };
    }
    /// A transport error without an HTTP status.
    static AiFailure network(QNetworkReply::NetworkError error, const QString &detail)
    {
        if (error == QNetworkReply::TimeoutError)
            return { AiFailureKind::timeout, 0, detail };
        // A reply that arrived broken is an answer that cannot be read, not a lost connection.
        if (error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError)
            return unreadable(detail);
        return { AiFailureKind::connection, 0, detail };
    }
};

/// What the notice of a failed AI step says: a short title and what to do about it.
struct AiNotice
{
    QString title;
    QString message;

    bool operator==(const AiNotice &) const = default;
};

namespace aifailure {

// Details of unreadable answers, for the log.
inline QString notUtf8()
{
    return u"The answer is not valid UTF-8"_s;
}
inline QString badJson(const QString &detail)
{
    return u"The answer is not valid JSON: "_s + detail;
}
inline QString noChoice()
{
    return u"The answer has no choices"_s;
}
inline QString badShape()
{
    return u"The answer has an unexpected form"_s;
}
inline QString contentNotText()
{
    return u"The answer's content is not a text"_s;
}
inline QString tooLarge()
{
    return u"The answer is too large"_s;
}

inline AiNotice notice(const AiFailure &failure)
{
    const QString settings = u"请检查「更多 → 设置 → AI 服务」"_s;
    switch (failure.kind) {
    case AiFailureKind::timeout:
        return { u"AI 服务超时"_s, u"AI 服务没有及时回应，请稍后再试"_s };
    case AiFailureKind::connection:
        return { u"连不上 AI 服务"_s, u"请检查网络后稍后再试；一直不行的话，"_s + settings + u"中的接口地址"_s };
    case AiFailureKind::status: {
        const QString title = u"AI 服务出错（%1）"_s.arg(failure.status);
        if (failure.status == 401 || failure.status == 403)
            return { title, u"密钥无效或无权使用该模型，"_s + settings + u"中的 API 密钥"_s };
        if (failure.status == 404)
            return { title, u"接口地址可能不对，"_s + settings + u"中的接口地址"_s };
        if (failure.status == 429)
            return { title, u"请求太频繁或额度已用完，请稍后再试"_s };
        return { title, u"请稍后再试；一直不行的话，"_s + settings };
    }
    case AiFailureKind::unreadable:
        return { u"AI 回答无法读取"_s, u"请稍后再试；一直不行的话，"_s + settings + u"中的接口地址"_s };
    case AiFailureKind::notConfigured:
        break;
    }
    return { u"AI 暂不可用"_s,
        u"AI 服务未配置：请在「更多 → 设置 → AI 服务」中至少为一个服务填写接口地址和 API 密钥"_s };
}

/// The error notice of a failed AI exchange; the detail goes to the log only.
inline void report(const AiFailure &failure)
{
    const AiNotice shown = notice(failure);
    logLine(u"AI 请求失败（"_s + shown.title + u"）："_s + failure.detail);
    showNeoSnack(shown.title, shown.message, true);
}

/// A break-down whose answer held no step.
inline AiNotice noSteps()
{
    return { u"AI 没有给出步骤"_s, u"AI 的回答里没有任何步骤，请再试一次"_s };
}
/// A split whose answer gave fewer steps than it takes.
inline AiNotice notSplit()
{
    return { u"没能拆得更小"_s, u"没能把这一步拆得更小，请再试一次"_s };
}
inline void show(const AiNotice &shown)
{
    showNeoSnack(shown.title, shown.message, true);
}

} // namespace aifailure

} // namespace quendra
