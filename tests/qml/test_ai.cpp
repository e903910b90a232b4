/*
 * Points three AI providers at one local fake server and scripts its streamed answers. install()
 * comes first: without a server, enqueueStream() does nothing and requestCount() returns 0.
 */
#include "test_ai.h"

#include "ai/ai_helper.h"
#include "global_config.h"

namespace quendra::test {

void TestAi::install()
{
    // A second call keeps the running server, with its queued answers and its request count.
    if (m_server)
        return;
    m_server = std::make_unique<FakeAiServer>();
    InstallationSettings s = GlobalConfig::instance().settings();
    s.minimaxUrl = m_server->url(QStringLiteral("/minimax"));
    s.minimaxKey = QStringLiteral("mm-key");
    s.arkUrl = m_server->url(QStringLiteral("/ark"));
    s.arkKey = QStringLiteral("ark-key");
    s.dashscopeUrl = m_server->url(QStringLiteral("/dashscope"));
    s.dashscopeKey = QStringLiteral("ds-key");
    GlobalConfig::instance().setSettings(s);
    // Has to follow setSettings(), so that the reload finds the new addresses and keys.
    AiHelper::reloadApiConfigs();
}

void TestAi::enqueueStream(const QStringList &fragments, int delayMs)
{
    if (!m_server)
        return;
    QList<QByteArray> pieces;
    for (const QString &fragment : fragments)
        pieces.append(FakeAiResponse::chunk(fragment));
    m_server->enqueue(FakeAiResponse::sse(pieces, delayMs));
}

int TestAi::requestCount() const
{
    return m_server ? int(m_server->requests.size()) : 0;
}

} // namespace quendra::test
