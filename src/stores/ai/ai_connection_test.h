#pragma once

#include "api_config.h"

#include <QCoroTask>
#include <QString>

namespace quendra {

/// What one test request to a provider came to, in words for the settings screen.
struct AiConnectionResult
{
    bool ok = false;
    QString message;
};

/// "测试连接": one tiny one-shot request to a provider, reported on the settings screen instead of
/// through a notice, in the notice's words. Messages never carry the key.
class AiConnectionTest
{
public:
    static QCoro::Task<AiConnectionResult> probe(ApiConfig config);
};

} // namespace quendra
