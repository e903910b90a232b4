#pragma once

#include "ai_service_settings.h"

#include <QString>

namespace quendra::aifailure {

using namespace Qt::StringLiterals;

// Messages of the "Error" notice when an AI exchange fails. None of them ever carries a key.
inline QString timedOut()
{
    return u"The request timed out"_s;
}
/// Says where the provider's settings go, so a new user has a way forward.
inline QString notConfigured(const QString &setting)
{
    const AiService *service = AiServiceSettings::service(setting);
    return u"AI 服务未配置：请在「更多 → 设置 → AI 服务」中填写 %1 的接口地址和 API 密钥"_s.arg(
        service ? service->title : setting);
}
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
inline QString status(int code)
{
    return u"请求失败: "_s + QString::number(code);
}
/// A break-down whose answer held no step.
inline QString noSteps()
{
    return u"AI 没有给出任何步骤，请再试一次"_s;
}

} // namespace quendra::aifailure
