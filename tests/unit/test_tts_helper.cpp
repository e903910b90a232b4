/*
 * Checks the speech helper against a fake service that records each call as text, so a test can
 * compare which calls were made and in what order. Before each test the helper's state is reset
 * and the fake is registered under the TTS channel. Names put in the fake's failing list make
 * those calls fail, and the captured log shows what the helper reported. The helper's operations
 * are coroutines, so each is run to its end with QCoro::waitFor before its effects are compared.
 */
#include "fake_tts_service.h"
#include "log_capture.h"
#include "platform/platform_registry.h"
#include "speech/tts_helper.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestTtsHelper : public QObject
{
    Q_OBJECT

    FakeTtsService *m_tts = nullptr;

private Q_SLOTS:
    void init()
    {
        // The helper remembers across calls that it was configured; without this reset, a
        // successful init() in one test would turn init() in the next into a no-op.
        TtsHelper::resetForTest();
        PlatformRegistry::instance().clear();
        m_tts = new FakeTtsService(this);
        PlatformRegistry::instance().registerService(channel::tts, m_tts);
    }
    void cleanup()
    {
        PlatformRegistry::instance().clear();
        delete m_tts;
    }

    void removeEmoji_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("broom") << u"🧹 扫地"_s << u" 扫地"_s;
        QTest::newRow("flag removed whole") << u"\U0001F1E8\U0001F1F3中国"_s << u"中国"_s;
        QTest::newRow("arrow U+2192 kept") << u"→ 下一步"_s << u"→ 下一步"_s;
        QTest::newRow("square U+25A0 kept") << u"■ 方块"_s << u"■ 方块"_s;
        QTest::newRow("en space U+2002 kept") << u"a\u2002b"_s << u"a\u2002b"_s;
        // The person and U+2642 go, while the invisible joiner U+200D and selector U+FE0F stay in
        // the spoken text.
        QTest::newRow("joiner and selector kept")
            << u"\U0001F9CD\u200D\u2642\uFE0F 站起来"_s << u"\u200D\uFE0F 站起来"_s;
        QTest::newRow("sun U+2600 and check U+2705") << u"☀\uFE0F✅"_s << u"\uFE0F"_s;
        // First and last characters of four removed ranges, then U+27BF. QString() compares equal
        // to an empty result.
        QTest::newRow("range ends")
            << u"\U0001F300\U0001F64F\U0001F680\U0001F6FF\U0001F900\U0001F9FF\U0001FA70\U0001FAFF\u27BF"_s << QString();
        // Includes direct neighbours of those ends: U+1F650 follows U+1F64F, and U+1FA6F precedes
        // U+1FA70.
        QTest::newRow("outside the ranges") << u"\U0001F004\U0001F650\U0001F700\U0001FA6F\U0001FB00\u231A\u00A9"_s
                                            << u"\U0001F004\U0001F650\U0001F700\U0001FA6F\U0001FB00\u231A\u00A9"_s;
        // U+D83C is only the first half of a surrogate pair, so it forms no emoji by itself and
        // must survive.
        QTest::newRow("lone surrogate kept") << QString(QChar(0xD83C)) + u"好"_s << QString(QChar(0xD83C)) + u"好"_s;
    }

    void removeEmoji()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(TtsHelper::_removeEmoji(text), spoken);
    }

    void speakInterruptedStopsThenSpeaksTheTextWithoutEmoji()
    {
        QCoro::waitFor(TtsHelper::speakInterrupted(u"🧹 扫地"_s));
        QCOMPARE(m_tts->calls, (QStringList { u"stop()"_s, u"speak( 扫地)"_s }));
    }

    void speakInterruptedSkipsEmptyAndEmojiOnlyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("emoji and blanks") << u" 🧹 ✅\n🇨🇳 "_s;
    }

    void speakInterruptedSkipsEmptyAndEmojiOnlyTexts()
    {
        QFETCH(QString, text);
        QCoro::waitFor(TtsHelper::speakInterrupted(text));
        // Not even stop() may be called, so a text with nothing to say leaves current speech
        // running.
        QVERIFY2(m_tts->calls.isEmpty(), qPrintable(m_tts->calls.join(u',')));
    }

    void aFailedStopSpeaksNothing()
    {
        LogCapture log;
        m_tts->failing = { u"stop"_s };
        QCoro::waitFor(TtsHelper::speakInterrupted(u"扫地"_s));
        QCOMPARE(m_tts->calls, QStringList { u"stop()"_s });
        QCOMPARE(log.lines, QStringList { u"Text-to-speech failed: stop"_s });
    }

    void initConfiguresOnceAndRetriesAfterAFailure()
    {
        LogCapture log;
        m_tts->failing = { u"setSpeechRate"_s };
        QCoro::waitFor(TtsHelper::init());
        // The failed rate call ends the sequence before setVolume; the next init() starts again
        // from the language.
        QCOMPARE(m_tts->calls, (QStringList { u"setLanguage(zh-CN)"_s, u"setSpeechRate(0.5)"_s }));
        QCOMPARE(log.lines, QStringList { u"Text-to-speech failed: speech rate"_s });

        m_tts->calls.clear();
        m_tts->failing.clear();
        QCoro::waitFor(TtsHelper::init());
        QCOMPARE(m_tts->calls, (QStringList { u"setLanguage(zh-CN)"_s, u"setSpeechRate(0.5)"_s, u"setVolume(1)"_s }));

        m_tts->calls.clear();
        QCoro::waitFor(TtsHelper::init());
        QVERIFY(m_tts->calls.isEmpty());
    }

    void withoutASpeechServiceEveryOperationOnlyLogs()
    {
        PlatformRegistry::instance().clear();
        LogCapture log;
        QCoro::waitFor(TtsHelper::init());
        QCoro::waitFor(TtsHelper::speakInterrupted(u"扫地"_s));
        QCoro::waitFor(TtsHelper::stop());
        QCOMPARE(log.count(u"Text-to-speech failed: no speech service"_s), 3);
    }
};

QTEST_GUILESS_MAIN(TestTtsHelper)
#include "test_tts_helper.moc"
