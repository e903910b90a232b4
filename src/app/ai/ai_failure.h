#pragma once

#include <QString>

namespace quendra::aifailure {

using namespace Qt::StringLiterals;

// Messages of the "Error" notice when an AI exchange fails. None of them ever carries a key.
inline QString timedOut()
{
    return u"The request timed out"_s;
}
inline QString notConfigured()
{
    return u"AI 服务未配置"_s;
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

} // namespace quendra::aifailure
