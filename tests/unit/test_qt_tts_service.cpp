/*
 * Drives QtTtsService with a scripted engine in place of real speech. The engine runs on the
 * service's speech thread and logs its calls into a shared EngineScript, which can also hold a
 * chosen call open until the test releases it. The test thread starts calls through capture() and
 * reads each result from an Outcome, so it stays free to move the fake clock past a time limit
 * while the engine is stuck. The last test checks voice choice from lists of names alone.
 */
#include "fake_clock.h"
#include "log_capture.h"
#include "services/qt_speech_engine.h"
#include "services/qt_tts_service.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// What the engine on the speech thread saw; calls named in `blocking` wait for the test.
struct EngineScript
{
    QMutex mutex;
    QStringList calls;
    QSet<QString> blocking;
    // Starts with nothing to acquire, so a blocked call waits until the test calls release(); one
    // release lets one call go on.
    QSemaphore release;
    bool slowStart = false;

    // Logs the call first and waits afterwards, so a test can see in seen() that the engine has
    // entered a call that has not returned yet.
    void record(const QString &call)
    {
        bool block = false;
        {
            // The inner scope frees the mutex before the wait below. Held across acquire(), it
            // would block seen() and with it the test that has to release the call.
            QMutexLocker lock(&mutex);
            calls.append(call);
            block = blocking.contains(call);
        }
        if (block)
            release.acquire();
    }
    QStringList seen()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }
};

class ScriptedEngine : public SpeechEngine
{
public:
    explicit ScriptedEngine(std::shared_ptr<EngineScript> script)
        : m_script(std::move(script))
    { }
    bool setLanguage(const QString &language) override { return step(u"setLanguage "_s + language); }
    bool setSpeechRate(double rate) override { return step(u"setSpeechRate "_s + QString::number(rate)); }
    bool setVolume(double volume) override { return step(u"setVolume "_s + QString::number(volume)); }
    bool speak(const QString &text) override { return step(u"speak "_s + text); }
    bool stop() override { return step(u"stop"_s); }

private:
    // Reports success for each call, so a false outcome in these tests comes from the service and
    // not from the engine.
    bool step(const QString &call)
    {
        m_script->record(call);
        return true;
    }
    // Shared ownership keeps the script alive for a speech thread that outlasts the test, as in
    // leavingDoesNotWaitForAStuckEngine.
    std::shared_ptr<EngineScript> m_script;
};

/// Holds a call's outcome once it is known (the caller never blocks on it).
struct Outcome
{
    // Empty means still pending, which the tests must tell apart from a call that finished with
    // false.
    std::optional<bool> value;
};

// Callers drop the returned task: a QCoro task starts at once and runs on without its handle. The
// Outcome behind out must therefore live until the call has finished.
QCoro::Task<> capture(QCoro::Task<bool> call, Outcome *out)
{
    out->value = co_await std::move(call);
}

} // namespace

class TestQtTtsService : public QObject
{
    Q_OBJECT

    std::unique_ptr<QtTtsService> makeService(const std::shared_ptr<EngineScript> &script)
    {
        // Logging "create" shows when the engine is built, and lets a test block the construction
        // itself like any other call.
        auto factory = [script]() -> std::unique_ptr<SpeechEngine> {
            script->record(u"create"_s);
            return std::make_unique<ScriptedEngine>(script);
        };
        QtTtsService::Timing timing;
        timing.callMs = 3000;
        timing.firstCallMs = 15000;
        timing.shutdownMs = 5000;
        return std::make_unique<QtTtsService>(factory, timing);
    }

private Q_SLOTS:
    void callsRunOnTheSpeechThreadInOrder()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        auto script = std::make_shared<EngineScript>();
        auto service = makeService(script);
        Outcome language, rate, speak;
        capture(service->setLanguage(u"zh-CN"_s), &language);
        capture(service->setSpeechRate(0.5), &rate);
        capture(service->speak(u"扫地"_s), &speak);
        // Waits for the last call only; the two before it must have finished by then, which the
        // plain comparisons below rely on.
        QTRY_VERIFY(speak.value.has_value());
        QCOMPARE(language.value, std::optional<bool>(true));
        QCOMPARE(rate.value, std::optional<bool>(true));
        QCOMPARE(speak.value, std::optional<bool>(true));
        QCOMPARE(script->seen(),
            (QStringList { u"create"_s, u"setLanguage zh-CN"_s, u"setSpeechRate 0.5"_s, u"speak 扫地"_s }));
    }

    void aHungCallFailsAfterTheWatchdogAndLaterCallsFailAtOnceUntilItReturns()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        LogCapture log;
        auto script = std::make_shared<EngineScript>();
        auto service = makeService(script);
        Outcome first;
        // Gets the first call out of the way, so that speak below falls under the 3000 ms limit
        // and not the 15000 ms one.
        capture(service->stop(), &first);
        QTRY_VERIFY(first.value.has_value());

        script->blocking = { u"speak 扫地"_s };
        Outcome hung;
        capture(service->speak(u"扫地"_s), &hung);
        // The three entries are create, stop and speak.
        QTRY_COMPARE(script->seen().size(), 3); // the speech thread is now stuck in speak
        // One millisecond short of callMs: the call must still be pending at 2999 and fail at
        // 3000.
        clock.advance(2999);
        QVERIFY(!hung.value.has_value());
        clock.advance(1);
        QTRY_COMPARE(hung.value, std::optional<bool>(false));
        QVERIFY(service->isStalled());
        QVERIFY(log.lines.contains(u"Speech engine did not answer in time; speech is off until it does"_s));

        Outcome meanwhile;
        capture(service->stop(), &meanwhile);
        // A plain comparison, because the result has to be there when capture() returns, before
        // the event loop runs again.
        QCOMPARE(meanwhile.value, std::optional<bool>(false)); // at once, not queued behind speak

        script->release.release();
        QTRY_VERIFY(!service->isStalled());
        Outcome after;
        capture(service->stop(), &after);
        QTRY_COMPARE(after.value, std::optional<bool>(true));
        QCOMPARE(script->seen().last(), u"stop"_s);
        // The stop before the hang and the one after it; the one refused in between never reached
        // the engine.
        QCOMPARE(script->seen().count(u"stop"_s), 2);
    }

    void theFirstCallMayTakeLongerWhileTheEngineStarts()
    {
        ScopedFakeClock clock(DateTime::currentLocal());
        auto script = std::make_shared<EngineScript>();
        script->blocking = { u"create"_s };
        auto service = makeService(script);
        Outcome first;
        capture(service->setVolume(1.0), &first);
        QTRY_COMPARE(script->seen().size(), 1);
        // Would be enough to fail a later call, but the first one has 15000 ms.
        clock.advance(3000);
        QVERIFY(!first.value.has_value());
        script->release.release();
        QTRY_COMPARE(first.value, std::optional<bool>(true));
    }

    void leavingDoesNotWaitForAStuckEngine()
    {
        LogCapture log;
        auto script = std::make_shared<EngineScript>();
        script->blocking = { u"speak 卡住"_s };
        // Unlike makeService(), this factory does not log "create", so a single entry below means
        // that speak has begun.
        auto factory = [script]() -> std::unique_ptr<SpeechEngine> { return std::make_unique<ScriptedEngine>(script); };
        QtTtsService::Timing timing;
        timing.shutdownMs = 50;
        auto service = std::make_unique<QtTtsService>(factory, timing);
        service->speak(u"卡住"_s);
        QTRY_COMPARE(script->seen().size(), 1);
        service.reset();
        QVERIFY(log.lines.contains(u"Speech engine did not stop; leaving it behind"_s));
        script->release.release(); // the left-behind thread ends on its own
    }

    void picksEspeakMandarinByName_data()
    {
        QTest::addColumn<QStringList>("voices");
        QTest::addColumn<int>("pick");
        // Index 3 wins: Cantonese is not Mandarin, the "+Adam" copy gives way to a plain voice,
        // and "latin as English" is preferred to "latin as Pinyin".
        QTest::newRow("speech-dispatcher with espeak-ng") << QStringList { u"Chinese (Cantonese)"_s,
            u"Chinese (Mandarin, latin as English)+Adam"_s, u"Chinese (Mandarin, latin as Pinyin)"_s,
            u"Chinese (Mandarin, latin as English)"_s } << 3;
        QTest::newRow("plain cmn wins") << QStringList { u"Chinese (Mandarin, latin as English)"_s, u"cmn"_s } << 1;
        QTest::newRow("cmn variant name") << QStringList { u"english"_s, u"cmn-latn-pinyin"_s } << 1;
        // A "+" copy is still taken when the list offers nothing better.
        QTest::newRow("only timbre copies") << QStringList { u"Chinese (Mandarin, latin as Pinyin)+Alex"_s } << 0;
        QTest::newRow("none") << QStringList { u"English (America)"_s, u"Chinese (Cantonese)"_s } << -1;
    }

    void picksEspeakMandarinByName()
    {
        QFETCH(QStringList, voices);
        QFETCH(int, pick);
        QCOMPARE(QtSpeechEngine::pickMandarinVoice(voices), pick);
    }
};

QTEST_GUILESS_MAIN(TestQtTtsService)
#include "test_qt_tts_service.moc"
