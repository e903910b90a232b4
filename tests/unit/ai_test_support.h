#pragma once

#include "ai/ai_helper.h"
#include "fake_ai_server.h"
#include "global_config.h"
#include "notices/notice_queue.h"

#include <QList>

namespace quendra::test {

/// Points the AI providers at a fake server: /minimax, /ark and /dashscope with their own keys.
inline void configureAiProviders(const FakeAiServer &server)
{
    InstallationSettings s = GlobalConfig::instance().settings();
    s.minimaxUrl = server.url(QStringLiteral("/minimax"));
    s.minimaxKey = QStringLiteral("mm-key");
    s.arkUrl = server.url(QStringLiteral("/ark"));
    s.arkKey = QStringLiteral("ark-key");
    s.dashscopeUrl = server.url(QStringLiteral("/dashscope"));
    s.dashscopeKey = QStringLiteral("ds-key");
    GlobalConfig::instance().setSettings(s);
    AiHelper::reloadApiConfigs();
}

/// Notices shown since the object was made.
class NoticeWatch
{
public:
    NoticeWatch()
        : m_start(NoticeQueue::instance().pending().size())
    { }
    QList<NoticeQueue::Notice> shown() const { return NoticeQueue::instance().pending().mid(m_start); }

private:
    qsizetype m_start;
};

} // namespace quendra::test
