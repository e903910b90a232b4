/*
 * Tests the AI client against a local FakeAiServer: which provider a call goes to, the exact
 * request sent, how streamed and one-shot answers are decoded, and how failures reach the user.
 * ChatWithAI appends a stream to a TextBuffer and chatWithAIwait returns a whole answer. Settings,
 * provider table and head timeout are shared static state, so init() rebuilds them for each row,
 * and a test that edits the settings must call reloadApiConfigs() before its next call. Time
 * limits follow the fake clock, while the server's delays between pieces pass in real time.
 */
#include "ai/ai_failure.h"
#include "ai/ai_helper.h"
#include "ai/ai_stream_exchange.h"
#include "ai/text_buffer.h"
#include "ai_test_support.h"
#include "fake_ai_server.h"
#include "fake_clock.h"
#include "log_capture.h"

#include <QCoroTask>
#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

using Pieces = QList<QByteArray>;

// A wall-clock time whose milliseconds are a multiple of 4 (the MiniMax slot).
const DateTime kStart = *DateTime::parse(u"2024-05-01T09:00:00"_s);

/// A provider table where only the named services have an endpoint and a key.
QList<ApiConfig> setUp(const QStringList &services)
{
    // Clears the keys of services not named but leaves their entries in the table, so positions
    // stay fixed: 0 MiniMax, 1 and 2 the two Ark models, 3 DashScope. The global table is not
    // changed.
    QList<ApiConfig> configs = AiHelper::apiConfigs();
    for (ApiConfig &c : configs) {
        if (!services.contains(c.setting))
            c.apiKey.clear();
    }
    return configs;
}

/// The one failure notice shown since notices, and the log holding its detail.
void checkFailure(const NoticeWatch &notices, const LogCapture &log, const QString &title, const QString &detail)
{
    // A failed QCOMPARE or QVERIFY returns from this helper only. The test is marked as failed,
    // but the caller goes on with its next line.
    QCOMPARE(notices.shown().size(), 1);
    const NoticeQueue::Notice &shown = notices.shown().first();
    QCOMPARE(shown.kind, NoticeQueue::Kind::error);
    QCOMPARE(shown.title, title);
    // The technical detail is for the log; the user reads what to do.
    QVERIFY2(!shown.message.contains(u"The "_s), qPrintable(shown.message));
    QVERIFY2(log.lines.join(u'\n').contains(detail), qPrintable(log.lines.join(u'\n')));
}

QByteArray role()
{
    // An opening chunk that names the role and carries no content. It must add no text and cause
    // no change signal.
    return "data: {\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\"}}]}\n\n";
}

} // namespace

// QTest::addColumn needs these types declared as metatypes, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(quendra::test::FakeAiResponse)
Q_DECLARE_METATYPE(quendra::AiFailure)

class TestAiHelper : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedFakeClock> m_clock;
    // Built anew for each row, so the recorded requests and connection counts start from zero.
    std::unique_ptr<FakeAiServer> m_server;

    /// Streams with the clock on the MiniMax slot (or another one) and waits for the end.
    QString stream(const FakeAiResponse &response, TextBuffer &buffer, int slot = 0)
    {
        // The provider is picked from the clock when the call is made, so the time is set first.
        // kStart is a multiple of 4 in milliseconds, so the slot is the remainder that chooses the
        // provider.
        m_clock->setNow(kStart.addMSecs(slot));
        m_server->enqueue(response);
        QCoro::waitFor(AiHelper::ChatWithAI(&buffer, u"prompt"_s));
        return buffer.text();
    }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row. It restores the endpoints and keys
    // that some tests clear, and the static head timeout that headLimitIsConfigurable() lowers to
    // 500.
    void init()
    {
        m_clock = std::make_unique<ScopedFakeClock>(kStart);
        m_server = std::make_unique<FakeAiServer>();
        configureAiProviders(*m_server);
        AiHelper::setHeadTimeoutMs(AiHelper::defaultHeadTimeoutMs);
    }

    void cleanup()
    {
        // The server goes first, so the fake clock is still in place while its connections are
        // torn down.
        m_server.reset();
        m_clock.reset();
    }

    void providerChoiceFollowsTheClock_data()
    {
        // With four entries, the millisecond modulo 4 is the position in the table: an offset of 5
        // leaves 1 and lands on the same Ark model as offset 1.
        QTest::addColumn<int>("offsetMs");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("key");
        // Calls a millisecond apart go to different providers.
        QTest::newRow("0 minimax") << 0 << u"/minimax"_s << u"abab6.5s-chat"_s << QByteArray("mm-key");
        QTest::newRow("1 ark deepseek") << 1 << u"/ark"_s << u"deepseek-v3-250324"_s << QByteArray("ark-key");
        QTest::newRow("2 ark doubao") << 2 << u"/ark"_s << u"doubao-1-5-lite-32k-250115"_s << QByteArray("ark-key");
        QTest::newRow("3 dashscope") << 3 << u"/dashscope"_s << u"qwen3.5-flash"_s << QByteArray("ds-key");
        QTest::newRow("5 wraps to ark") << 5 << u"/ark"_s << u"deepseek-v3-250324"_s << QByteArray("ark-key");
    }

    void providerChoiceFollowsTheClock()
    {
        QFETCH(int, offsetMs);
        QFETCH(QString, path);
        QFETCH(QString, model);
        QFETCH(QByteArray, key);
        LogCapture log;
        TextBuffer buffer;
        stream(FakeAiResponse::sse({ "data: [DONE]\n\n" }), buffer, offsetMs);

        QCOMPARE(m_server->requests.size(), 1);
        const FakeAiRequest &request = m_server->requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(QString::fromLatin1(request.path), path);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), "Bearer " + key);
        // Compared byte for byte, so the order of the keys and the way numbers are written count
        // too. A change in how the JSON is built fails here even if its meaning stays the same.
        const QByteArray expected = "{\"enable_thinking\":false,\"model\":\"" + model.toUtf8()
            + "\",\"messages\":[{\"content\":\"prompt\",\"role\":\"user\"}],\"stream\":true,"
              "\"temperature\":0.5,\"max_tokens\":400}";
        QCOMPARE(request.body, expected);
        QCOMPARE(log.lines, QStringList { u"调用"_s + model + u"模型"_s });
    }

    void streamingIndexIsNeverNegative()
    {
        // In C++ the remainder of a negative number is negative or zero: -1 % 4 is -1, which is no
        // position in a list. The result has to be brought up to 3, while -4 stays at 0.
        QCOMPARE(AiHelper::streamingIndex(7, 4), 3);
        QCOMPARE(AiHelper::streamingIndex(-1, 4), 3);
        QCOMPARE(AiHelper::streamingIndex(-4, 4), 0);
    }

    // The clock picks only among providers that are set up; with all of them, as before.
    void providerChoiceAmongThoseSetUp_data()
    {
        // oneShot is the position used for whole answers: 2 wherever Ark is set up, otherwise the
        // first one available in these rows, and -1 when there is none.
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QList<int>>("allowed"); // positions the clock may pick
        QTest::addColumn<int>("oneShot");
        QTest::newRow("only MiniMax") << QStringList { u"minimax"_s } << QList<int> { 0 } << 0;
        QTest::newRow("only DashScope") << QStringList { u"dashscope"_s } << QList<int> { 3 } << 3;
        QTest::newRow("only Ark: its two models") << QStringList { u"ark"_s } << QList<int> { 1, 2 } << 2;
        QTest::newRow("MiniMax and DashScope")
            << QStringList { u"minimax"_s, u"dashscope"_s } << QList<int> { 0, 3 } << 0;
        QTest::newRow("all three") << QStringList { u"minimax"_s, u"ark"_s, u"dashscope"_s }
                                   << QList<int> { 0, 1, 2, 3 } << 2;
        QTest::newRow("none") << QStringList() << QList<int>() << -1;
    }

    void providerChoiceAmongThoseSetUp()
    {
        QFETCH(QStringList, services);
        QFETCH(QList<int>, allowed);
        QFETCH(int, oneShot);
        const QList<ApiConfig> configs = setUp(services);
        QCOMPARE(AiHelper::oneShotChoice(configs), oneShot);
        QSet<int> picked;
        // Makes 24 × 8 = 192 choices. Whole hours keep the milliseconds a multiple of 4, so the
        // eight offsets run through each remainder twice in each hour. The set compared at the end
        // shows that no allowed provider is left out.
        for (int hour = 0; hour < 24; ++hour) {
            for (int ms = 0; ms < 8; ++ms) {
                const qint64 at = kStart.addSecs(hour * 3600).addMSecs(ms).msecsSinceEpoch();
                const int chosen = AiHelper::streamingChoice(configs, at);
                if (allowed.isEmpty()) {
                    QCOMPARE(chosen, -1);
                    continue;
                }
                QVERIFY2(allowed.contains(chosen), qPrintable(u"%1 at hour %2"_s.arg(chosen).arg(hour)));
                // With all four available, filtering must not alter the plain choice by clock.
                if (allowed.size() == 4)
                    QCOMPARE(chosen, AiHelper::streamingIndex(at, 4)); // exactly the clock's choice
                picked.insert(chosen);
            }
        }
        QCOMPARE(picked, QSet<int>(allowed.begin(), allowed.end())); // each gets its turn
    }

    // With only one provider set up, every call reaches it, whatever the clock says.
    void oneProviderSetUpAnswersEveryCall()
    {
        // Only the DashScope key is left, so each of the four slots and the one-shot call, five
        // requests in all, must go there without a notice.
        InstallationSettings s = GlobalConfig::instance().settings();
        s.minimaxKey.clear();
        s.arkKey.clear();
        GlobalConfig::instance().setSettings(s);
        AiHelper::reloadApiConfigs();
        NoticeWatch notices;
        for (int slot = 0; slot < 4; ++slot) {
            TextBuffer buffer;
            QCOMPARE(stream(FakeAiResponse::sse({ FakeAiResponse::chunk(u"好"_s) }), buffer, slot), u"好"_s);
        }
        m_server->enqueue(FakeAiResponse::answer(u"🧹,2"_s));
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), u"🧹,2"_s);
        QCOMPARE(m_server->requests.size(), 5);
        for (const FakeAiRequest &request : std::as_const(m_server->requests)) {
            QCOMPARE(request.path, QByteArray("/dashscope"));
            QCOMPARE(request.json()[u"model"_s].toString(), u"qwen3.5-flash"_s);
        }
        QCOMPARE(notices.shown().size(), 0);
    }

    // Each kind of failure reads as what happened and what to do, never as transport jargon.
    void failureNotices_data()
    {
        // Title and advice depend on what the user can do about it: 401 points to the API key, 404
        // and an unknown host to the address, while 500 and 429 suggest trying later.
        QTest::addColumn<AiFailure>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("advice"); // a part of the message
        const auto refused = AiFailure::network(QNetworkReply::ConnectionRefusedError, u"Connection refused"_s);
        QTest::newRow("timeout") << AiFailure::timedOut() << u"AI 服务超时"_s << u"稍后再试"_s;
        // A timeout reported by Qt's network layer must read the same as the client's own time
        // limit.
        QTest::newRow("Qt's own timeout")
            << AiFailure::network(QNetworkReply::TimeoutError, u"timed out"_s) << u"AI 服务超时"_s << u"稍后再试"_s;
        QTest::newRow("refused") << refused << u"连不上 AI 服务"_s << u"检查网络"_s;
        QTest::newRow("host not found") << AiFailure::network(QNetworkReply::HostNotFoundError, u"Host x not found"_s)
                                        << u"连不上 AI 服务"_s << u"接口地址"_s;
        QTest::newRow("500") << AiFailure::httpStatus(500) << u"AI 服务出错（500）"_s << u"稍后再试"_s;
        QTest::newRow("401") << AiFailure::httpStatus(401) << u"AI 服务出错（401）"_s << u"API 密钥"_s;
        QTest::newRow("404") << AiFailure::httpStatus(404) << u"AI 服务出错（404）"_s << u"接口地址"_s;
        QTest::newRow("429") << AiFailure::httpStatus(429) << u"AI 服务出错（429）"_s << u"稍后再试"_s;
        QTest::newRow("not JSON") << AiFailure::unreadable(aifailure::badJson(u"garbage"_s)) << u"AI 回答无法读取"_s
                                  << u"稍后再试"_s;
        // A connection that worked but carried a broken reply counts as an unreadable answer, not
        // as a server out of reach.
        QTest::newRow("broken reply") << AiFailure::network(QNetworkReply::ProtocolFailure, u"Protocol failure"_s)
                                      << u"AI 回答无法读取"_s << u"稍后再试"_s;
        QTest::newRow("not configured") << AiFailure::notConfigured() << u"AI 暂不可用"_s << u"AI 服务"_s;
    }

    void failureNotices()
    {
        QFETCH(AiFailure, failure);
        QFETCH(QString, title);
        QFETCH(QString, advice);
        LogCapture log;
        NoticeWatch notices;
        aifailure::report(failure);
        checkFailure(notices, log, title, failure.detail);
        QVERIFY2(notices.shown().first().message.contains(advice), qPrintable(notices.shown().first().message));
        // report() must show exactly the text that notice() builds, so other callers of notice()
        // see the same wording.
        QCOMPARE(aifailure::notice(failure), (AiNotice { title, notices.shown().first().message }));
    }

    // Each row gives the body as separate writes, the final text, the number of textChanged
    // signals and the logged detail of a failure. One signal is expected for each chunk with
    // content, even if several arrive in one read.
    void streamedLines_data()
    {
        QTest::addColumn<Pieces>("pieces");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QString>("notice"); // the logged detail; empty: no notice

        const QByteArray a = FakeAiResponse::chunk(u"Hel"_s);
        const QByteArray b = FakeAiResponse::chunk(u"lo"_s);
        QTest::newRow("chunks then DONE, later lines unread")
            << Pieces { role(), a, b, "data: [DONE]\n\n", FakeAiResponse::chunk(u"unread"_s) } << u"Hello"_s << 2
            << QString();
        QTest::newRow("DONE in the same read as content")
            << Pieces { a + b + "data: [DONE]\n\n" + FakeAiResponse::chunk(u"x"_s) } << u"Hello"_s << 2 << QString();
        // The prefix is "data: " with its blank and in lower case. The first piece drops the blank
        // by replacing the six leading bytes with five, so "Hel" is not taken and only "lo"
        // arrives.
        QTest::newRow("non-data lines ignored")
            << Pieces { "data:" + a.mid(6), ": keep-alive\n", "\n\n", "event: message\n", "DATA: x\n", b } << u"lo"_s
            << 1 << QString();
        // A null or missing delta or content is normal in a stream and is passed over, unlike
        // content of another type, which ends the stream as a failure.
        QTest::newRow("null delta and null content skipped")
            << Pieces { "data: {\"choices\":[{\"delta\":null}]}\n", "data: {\"choices\":[{\"delta\":{}}]}\n",
                   "data: {\"choices\":[{\"delta\":{\"content\":null},\"finish_reason\":\"stop\"}]}\n", a }
            << u"Hel"_s << 1 << QString();
        QTest::newRow("every line split across two reads")
            << Pieces { a.left(20), a.mid(20) + b.left(7), b.mid(7) } << u"Hello"_s << 2 << QString();
        // The CR ends one piece and its LF begins the next, and together they must count as one
        // line ending. The last chunk has no terminator at all and is read when the body ends.
        QTest::newRow("CRLF, CR and a last line without terminator")
            << Pieces { a.trimmed() + "\r", "\n" + b.trimmed() + "\r", FakeAiResponse::chunk(u"!"_s).trimmed() }
            << u"Hello!"_s << 3 << QString();
        const QByteArray chinese = FakeAiResponse::chunk(u"你好"_s);
        // The first character takes three bytes in UTF-8, and the cut falls after the first of
        // them. Decoding each read by itself would fail, so bytes have to be gathered into a line
        // before they are decoded.
        const qsizetype inside = chinese.indexOf("\xe4\xbd\xa0") + 1; // cut inside a character
        QTest::newRow("character split across reads")
            << Pieces { chinese.left(inside), chinese.mid(inside) } << u"你好"_s << 1 << QString();
        QTest::newRow("body ends without DONE") << Pieces { a, b } << u"Hello"_s << 2 << QString();
        QTest::newRow("byte-order mark before the first line")
            << Pieces { "\xEF\xBB\xBF" + a, b } << u"Hello"_s << 2 << QString();
        // The mark arrives one byte per piece. Unless it is removed across reads, the first line
        // does not begin with "data: " and "Hel" is lost.
        QTest::newRow("byte-order mark split across reads")
            << Pieces { "\xEF", "\xBB", "\xBF" + a, b } << u"Hello"_s << 2 << QString();
        // A failure in mid-stream keeps the text already shown and stops reading: "Hel" stays, and
        // the valid chunk after the bad line is not added.
        QTest::newRow("empty choices keeps what arrived")
            << Pieces { a, "data: {\"choices\":[]}\n\n", b } << u"Hel"_s << 1 << u"The answer has no choices"_s;
        QTest::newRow("no choices") << Pieces { "data: {\"id\":1}\n\n" } << QString() << 0
                                    << u"The answer has no choices"_s;
        QTest::newRow("content not a text") << Pieces { a, "data: {\"choices\":[{\"delta\":{\"content\":5}}]}\n" }
                                            << u"Hel"_s << 1 << u"The answer's content is not a text"_s;
        // The byte 0xFF cannot occur in UTF-8, so the line is refused instead of being shown with
        // a replacement character.
        QTest::newRow("malformed UTF-8") << Pieces { a, "data: {\"choices\":[{\"delta\":{\"content\":\"\xff\"}}]}\n",
            b } << u"Hel"_s << 1 << u"The answer is not valid UTF-8"_s;
        QTest::newRow("invalid JSON") << Pieces { a, "data: {\"choices\":\n", b } << u"Hel"_s << 1
                                      << u"The answer is not valid JSON"_s;
    }

    void streamedLines()
    {
        QFETCH(Pieces, pieces);
        QFETCH(QString, text);
        QFETCH(int, notifications);
        QFETCH(QString, notice);
        LogCapture log;
        NoticeWatch notices;
        TextBuffer buffer;
        QSignalSpy changes(&buffer, &TextBuffer::textChanged);

        QCOMPARE(stream(FakeAiResponse::sse(pieces), buffer), text);
        QCOMPARE(changes.size(), notifications);
        if (notice.isEmpty())
            QCOMPARE(notices.shown().size(), 0);
        else
            checkFailure(notices, log, u"AI 回答无法读取"_s, notice);
        // The connection is let go whether the stream ended, failed or was cut short.
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    void doneReleasesTheConnectionAtOnce()
    {
        TextBuffer buffer;
        FakeAiResponse response = FakeAiResponse::sse({ FakeAiResponse::chunk(u"a"_s), "data: [DONE]\n\n" });
        // Adds a piece that is due only after a delay of 5000. A client that waited for the body's
        // end would still hold the connection when the check below looks for its closing.
        response.body.append({ 5000, FakeAiResponse::chunk(u"late"_s) });
        QCOMPARE(stream(response, buffer), u"a"_s);
        QTRY_COMPARE(m_server->closedByClient, 1); // long before the server's last piece
    }

    void doesNotClearTheBuffer()
    {
        // The new text goes after what the buffer already holds; a caller that wants an empty
        // buffer has to clear it first.
        TextBuffer buffer;
        buffer.setText(u"前文"_s);
        QCOMPARE(stream(FakeAiResponse::sse({ FakeAiResponse::chunk(u"+"_s) }), buffer), u"前文+"_s);
    }

    // An error status on a stream leaves the buffer as it was and shows no notice, whereas the
    // one-shot call reports the same 401 and 500 to the user.
    void refusedStreamIsSilent_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("500") << 500;
        QTest::newRow("429") << 429;
    }

    void refusedStreamIsSilent()
    {
        QFETCH(int, status);
        NoticeWatch notices;
        TextBuffer buffer;
        buffer.setText(u"kept"_s);
        FakeAiResponse response = FakeAiResponse::sse({ FakeAiResponse::chunk(u"x"_s) });
        response.status = status;
        QCOMPARE(stream(response, buffer), u"kept"_s);
        QCOMPARE(notices.shown().size(), 0);
        QTRY_COMPARE(m_server->openConnections(), 0);
    }

    // The notice column holds the logged detail, from which the test derives the expected title. A
    // failed call returns an empty text, so callers cannot tell the cause from the result alone.
    void oneShot_data()
    {
        QTest::addColumn<FakeAiResponse>("response");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice"); // the logged detail; empty: no notice

        QTest::newRow("answer") << FakeAiResponse::answer(u"🧹,2\n💪,4"_s) << u"🧹,2\n💪,4"_s << QString();
        QTest::newRow("500") << FakeAiResponse::raw(500, "application/json", "{}") << QString() << u"请求失败: 500"_s;
        QTest::newRow("401") << FakeAiResponse::raw(401, "application/json", "{}") << QString() << u"请求失败: 401"_s;
        QTest::newRow("JSON without charset is UTF-8") << FakeAiResponse::raw(
            200, "application/json", "{\"choices\":[{\"message\":{\"content\":\"\xe5\x86\x99\"}}]}")
                                                       << u"写"_s << QString();
        // Without a charset only JSON is taken as UTF-8. Here the single byte 0xE9 is é in
        // Latin-1, whereas read as UTF-8 it would be malformed.
        QTest::newRow("other types without charset are Latin-1")
            << FakeAiResponse::raw(200, "text/plain", "{\"choices\":[{\"message\":{\"content\":\"caf\xe9\"}}]}")
            << u"café"_s << QString();
        QTest::newRow("charset named") << FakeAiResponse::raw(
            200, "text/plain; charset=\"UTF-8\"", "{\"choices\":[{\"message\":{\"content\":\"\xe5\x86\x99\"}}]}")
                                       << u"写"_s << QString();
        // 0xC3 opens a two-byte character, but 0x28 cannot continue one, so the whole answer is
        // refused.
        QTest::newRow("malformed UTF-8") << FakeAiResponse::raw(
            200, "application/json", "{\"choices\":[{\"message\":{\"content\":\"\xc3\x28\"}}]}")
                                         << QString() << u"The answer is not valid UTF-8"_s;
        QTest::newRow("not JSON") << FakeAiResponse::raw(200, "application/json", "<html>") << QString()
                                  << u"The answer is not valid JSON"_s;
        QTest::newRow("empty choices") << FakeAiResponse::raw(200, "application/json", "{\"choices\":[]}") << QString()
                                       << u"The answer has no choices"_s;
        // Null content is an error in a whole answer, although a stream simply skips it.
        QTest::newRow("content not a text")
            << FakeAiResponse::raw(200, "application/json", "{\"choices\":[{\"message\":{\"content\":null}}]}")
            << QString() << u"The answer's content is not a text"_s;
    }

    void oneShot()
    {
        QFETCH(FakeAiResponse, response);
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        LogCapture log;
        NoticeWatch notices;
        // At this time a stream would go to DashScope. The request must still reach Ark, which
        // shows that the clock plays no part here.
        m_clock->setNow(kStart.addMSecs(3)); // the one-shot ignores the clock
        m_server->enqueue(response);

        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"tag these"_s)), answer);
        QCOMPARE(m_server->requests.size(), 1);
        const FakeAiRequest &request = m_server->requests.first();
        QCOMPARE(request.path, QByteArray("/ark"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ark-key"));
        // The same body as for a stream but without the "stream" key, so the provider answers in
        // one piece.
        QCOMPARE(request.body,
            QByteArray("{\"enable_thinking\":false,\"model\":\"doubao-1-5-lite-32k-250115\","
                       "\"messages\":[{\"content\":\"tag these\",\"role\":\"user\"}],"
                       "\"temperature\":0.5,\"max_tokens\":400}"));
        QCOMPARE(log.lines.value(0), u"调用doubao-1-5-lite-32k-250115模型"_s);
        if (notice.isEmpty()) {
            QCOMPARE(log.lines.size(), 1);
            QCOMPARE(notices.shown().size(), 0);
        } else {
            // For a bad status the title repeats the code. The prefix is six characters long with
            // its colon and blank, so mid(6) turns "请求失败: 500" into "500".
            const QString title
                = notice.startsWith(u"请求失败: "_s) ? u"AI 服务出错（%1）"_s.arg(notice.mid(6)) : u"AI 回答无法读取"_s;
            checkFailure(notices, log, title, notice);
        }
    }

    void headTimeout_data()
    {
        QTest::addColumn<bool>("streaming");
        QTest::newRow("stream") << true;
        QTest::newRow("one-shot") << false;
    }

    // Covers the wait for the response head, which the server never sends here. Both kinds of call
    // must end exactly at the limit, show the timeout notice and close the connection.
    void headTimeout()
    {
        QFETCH(bool, streaming);
        LogCapture log;
        NoticeWatch notices;
        TextBuffer buffer;
        m_server->enqueue(FakeAiResponse::hangBeforeHead());
        QSignalSpy received(m_server.get(), &FakeAiServer::requestReceived);
        // Only the call under test is started; the other task stays default-constructed and is
        // never awaited, which is why finished() asks just the active one.
        QCoro::Task<QString> oneShot = streaming ? QCoro::Task<QString>() : AiHelper::chatWithAIwait(u"p"_s);
        QCoro::Task<> stream = streaming ? AiHelper::ChatWithAI(&buffer, u"p"_s) : QCoro::Task<>();
        // The clock may move only once the request has reached the server. Advanced earlier, it
        // could run before the limit had started, and the last millisecond would then not end the
        // call.
        QVERIFY(received.wait());
        auto finished = [&] { return streaming ? stream.isReady() : oneShot.isReady(); };

        m_clock->advance(AiHelper::defaultHeadTimeoutMs - 1);
        QTest::qWait(50);
        QVERIFY(!finished());
        m_clock->advance(1);
        QTRY_VERIFY(finished());
        if (!streaming)
            QCOMPARE(QCoro::waitFor(oneShot), QString());
        QCOMPARE(buffer.text(), QString());
        checkFailure(notices, log, u"AI 服务超时"_s, u"The request timed out"_s);
        QTRY_COMPARE(m_server->closedByClient, 1);
    }

    void headLimitIsConfigurable()
    {
        // A static setting that outlasts this test; init() puts the default back for the next one.
        AiHelper::setHeadTimeoutMs(500);
        NoticeWatch notices;
        m_server->enqueue(FakeAiResponse::hangBeforeHead());
        QSignalSpy received(m_server.get(), &FakeAiServer::requestReceived);
        QCoro::Task<QString> task = AiHelper::chatWithAIwait(u"p"_s);
        QVERIFY(received.wait());
        m_clock->advance(500);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(notices.shown().value(0).title, u"AI 服务超时"_s);
    }

    void noLimitOnceTheBodyHasStarted()
    {
        NoticeWatch notices;
        TextBuffer buffer;
        FakeAiResponse response = FakeAiResponse::sse({ FakeAiResponse::chunk(u"a"_s) }, 0);
        response.body.append({ 400, FakeAiResponse::chunk(u"b"_s) });
        m_server->enqueue(response);
        QCoro::Task<> task = AiHelper::ChatWithAI(&buffer, u"p"_s);
        // Text in the buffer proves that the head has arrived. The jump that follows exceeds the
        // head's limit but stays a millisecond below the idle limit, so the second piece, sent
        // after a real delay, must still be read.
        QTRY_COMPARE(buffer.text(), u"a"_s);
        m_clock->advance(AiStreamExchange::kIdleLimitMs - 1); // far past the head's limit
        QTRY_VERIFY(task.isReady());
        QCOMPARE(buffer.text(), u"ab"_s);
        QCOMPARE(notices.shown().size(), 0);
    }

    // A stream that stalls after its head ends after a minute without a byte, keeping its text.
    void stalledStreamTimesOut()
    {
        LogCapture log;
        NoticeWatch notices;
        TextBuffer buffer;
        FakeAiResponse response = FakeAiResponse::sse({ FakeAiResponse::chunk(u"a"_s) }, 0);
        // This piece is not due within the test, so only the idle limit on the fake clock can end
        // the stream.
        response.body.append({ 600'000, FakeAiResponse::chunk(u"never"_s) });
        m_server->enqueue(response);
        QCoro::Task<> task = AiHelper::ChatWithAI(&buffer, u"p"_s);
        QTRY_COMPARE(buffer.text(), u"a"_s);
        m_clock->advance(AiStreamExchange::kIdleLimitMs - 1);
        QTest::qWait(50);
        QVERIFY(!task.isReady());
        m_clock->advance(1);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(buffer.text(), u"a"_s);
        checkFailure(notices, log, u"AI 服务超时"_s, u"The request timed out"_s);
        QTRY_COMPARE(m_server->closedByClient, 1);
    }

    void networkFailureShowsTheError()
    {
        // Listening and closing again yields a local port on which a connection is refused at
        // once, without depending on a fixed number.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close(); // nothing listens there now
        InstallationSettings s = GlobalConfig::instance().settings();
        s.minimaxUrl = s.arkUrl = s.dashscopeUrl = u"http://127.0.0.1:%1/v1"_s.arg(port);
        GlobalConfig::instance().setSettings(s);
        AiHelper::reloadApiConfigs();

        LogCapture log;
        NoticeWatch notices;
        TextBuffer buffer;
        // An unreachable server is reported for a stream too, although an error status is not.
        // Each of the two calls therefore leaves one notice and one logged "refused".
        QCoro::waitFor(AiHelper::ChatWithAI(&buffer, u"p"_s));
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), QString());
        QCOMPARE(notices.shown().size(), 2);
        for (const NoticeQueue::Notice &shown : notices.shown()) {
            QCOMPARE(shown.title, u"连不上 AI 服务"_s);
            QVERIFY(!shown.message.contains(u"refused"_s, Qt::CaseInsensitive));
        }
        QCOMPARE(log.lines.filter(u"refused"_s, Qt::CaseInsensitive).size(), 2);
    }

    // A provider with a key but no URL, or a URL but no key, is not set up; with none set up
    // nothing is sent and the notice says where the settings go.
    void unconfiguredProviderSendsNothing()
    {
        InstallationSettings s = GlobalConfig::instance().settings();
        // Each service lacks one half of its settings. Clearing the Ark URL takes out both of its
        // models, so none of the four entries can be used.
        s.minimaxKey.clear();
        s.arkUrl.clear();
        s.dashscopeKey.clear();
        GlobalConfig::instance().setSettings(s);
        AiHelper::reloadApiConfigs();

        NoticeWatch notices;
        TextBuffer buffer;
        QCoro::waitFor(AiHelper::ChatWithAI(&buffer, u"p"_s));
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), QString());
        QCOMPARE(m_server->requests.size(), 0);
        QCOMPARE(notices.shown().size(), 2);
        for (const NoticeQueue::Notice &shown : notices.shown()) {
            QCOMPARE(shown.title, u"AI 暂不可用"_s);
            QVERIFY2(
                shown.message.startsWith(u"AI 服务未配置"_s) && shown.message.contains(u"「更多 → 设置 → AI 服务」"_s),
                qPrintable(shown.message));
            // The Ark key is still set at this point, and its value must not show up in what the
            // user reads.
            QVERIFY(!shown.message.contains(u"ark-key"_s));
        }
    }

    void hostOnlyUrlGetsTheProviderPath()
    {
        InstallationSettings s = GlobalConfig::instance().settings();
        // An address without a path of its own is completed with the provider's usual one. Slot 3
        // below sends the stream to DashScope, the only provider whose address was changed.
        s.dashscopeUrl = m_server->url(u"/"_s);
        GlobalConfig::instance().setSettings(s);
        AiHelper::reloadApiConfigs();
        TextBuffer buffer;
        stream(FakeAiResponse::sse({ "data: [DONE]\n" }), buffer, 3);
        QCOMPARE(m_server->requests.value(0).path, QByteArray("/compatible-mode/v1/chat/completions"));
    }

    // ChatWithAI gets a plain pointer, and the buffer is destroyed between two pieces. When the
    // second piece arrives the coroutine must notice this, end without writing and let the
    // connection go.
    void bufferGoneMidStream()
    {
        auto buffer = std::make_unique<TextBuffer>();
        FakeAiResponse response = FakeAiResponse::sse({ FakeAiResponse::chunk(u"a"_s) }, 0);
        response.body.append({ 300, FakeAiResponse::chunk(u"b"_s) });
        m_server->enqueue(response);
        QCoro::Task<> task = AiHelper::ChatWithAI(buffer.get(), u"p"_s);
        QTRY_COMPARE(buffer->text(), u"a"_s);
        buffer.reset(); // the screen closed
        QTRY_VERIFY(task.isReady());
        QTRY_COMPARE(m_server->openConnections(), 0);
    }
};

// Networking and coroutines need an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestAiHelper)
#include "test_ai_helper.moc"
