/*
 * Checks sound playback with fake audio, haptics, preferences, random numbers and clock. The sound
 * service keeps global state, so a fixture resets it around each test and swaps the fakes in. The
 * tests read the fake audio's event log, which records the action, player, volume, path and time,
 * to prove the order and timing of booms and chimes. A second test class exercises the player pool
 * alone: reuse, its idle limit and outdated stop handles. Both classes run from one main function.
 */
#include "fake_audio.h"
#include "fake_clock.h"
#include "fake_services.h"
#include "hardware/audio_player_pool.h"
#include "hardware/sound_service.h"
#include "hardware/vibration_service.h"
#include "log_capture.h"
#include "platform/platform_registry.h"
#include "settings/app_settings.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

/// A clean sound service on fake audio, haptics, preferences and clock.
struct SoundFixture
{
    // Declared first, so the fake time exists before the other fakes and is removed after them.
    ScopedFakeClock clock { *DateTime::parse(u"2024-05-01T09:00:00"_s) };
    FakePreferences prefs;
    FakeAudioService audio;
    FakeHaptics haptics;
    FakeRandom random;

    explicit SoundFixture(bool withAudio = true)
    {
        // Clears what an earlier test left in the global service before new fakes are registered.
        SoundService::reset();
        PlatformRegistry::instance().clear();
        if (withAudio)
            PlatformRegistry::instance().registerService(channel::audio, &audio);
        PlatformRegistry::instance().registerService(channel::preferences, &prefs);
        PlatformRegistry::instance().registerService(channel::haptics, &haptics);
        // The preferences fake has to be registered by now, since the settings are initialised
        // against the registry's services.
        QCoro::waitFor(AppSettings::instance().init());
        Random::setInstance(&random);
    }
    ~SoundFixture()
    {
        // The service is reset while the fakes still exist, because members are destroyed only
        // after this body. The random source and registry are then detached, so no global pointer
        // outlives the fixture.
        SoundService::reset();
        Random::setInstance(nullptr);
        PlatformRegistry::instance().clear();
    }

    /// Moves the clock and lets the coroutines that were woken (through queued signals) run.
    void advance(qint64 ms)
    {
        // Advancing the clock fires due timers, but the waiting coroutines resume only when events
        // are processed, hence the settle().
        clock.advance(ms);
        settle();
    }
    static void settle()
    {
        // Several passes, because a resumed coroutine can queue the event that wakes another one.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    /// Plays on the chime (short) or fanfare (long) player, in order.
    QList<AudioEvent> playsOf(AudioPlayer *player) const
    {
        // Events name their player by index, so each index is mapped back to a player before
        // comparing.
        QList<AudioEvent> found;
        for (const AudioEvent &e : audio.eventsOf(u"play"_s)) {
            if (audio.player(e.player) == player)
                found.append(e);
        }
        return found;
    }
    QList<AudioEvent> boomStarts() const
    {
        QList<AudioEvent> found = audio.eventsOf(u"resume"_s);
        // Pool players start through "resume". The silent warm-up has volume 0.0 and a real boom
        // 1.0, which is what tells them apart.
        found.removeIf([](const AudioEvent &e) { return e.volume != 1.0; }); // not the warm-up
        return found;
    }
};

// Tasks start running when created, so a caller that does not await this can overlap several of
// them. The task is moved into the coroutine to keep it alive, and done must outlive the
// coroutine.
QCoro::Task<> countWhenDone(QCoro::Task<> task, int *done)
{
    co_await std::move(task);
    ++*done;
}

} // namespace

class TestSoundService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initRunsOnceEvenWhenCalledConcurrently()
    {
        SoundFixture f;
        // The delay keeps the first init() suspended while the second is called, which is the
        // overlap under test. The third call comes after loading has ended.
        f.audio.loadDelayMs = 40;
        int done = 0;
        countWhenDone(SoundService::init(), &done);
        countWhenDone(SoundService::init(), &done);
        QCOMPARE(done, 0);
        f.advance(40);
        countWhenDone(SoundService::init(), &done);
        SoundFixture::settle();
        QCOMPARE(done, 3);

        // One pool player (warmed up silently and idle) and the three dedicated players.
        QCOMPARE(f.audio.players.size(), 4);
        // A second initialisation would have loaded boom.wav again, so a single load shows that
        // the calls shared one run.
        QCOMPARE(f.audio.eventsOf(u"setSource"_s).size(), 1);
        QCOMPARE(f.audio.eventsOf(u"setSource"_s).first().path, u"boom.wav"_s);
        const QList<AudioEvent> warmUp = f.audio.eventsOf(u"resume"_s);
        QCOMPARE(warmUp.size(), 1);
        QCOMPARE(warmUp.first().volume, 0.0);
        QVERIFY(!f.audio.player(0)->isPlaying());
        QCOMPARE(SoundService::boomPool()->idleCount(), 1);
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.audio.player(i)->releaseModeStop());
        QCOMPARE(SoundService::_fallbackShortPlayer(), f.audio.player(2));
    }

    void chimeFollowsABoomBy100Ms()
    {
        SoundFixture f;
        QCoro::waitFor(SoundService::init());
        // Monotonic time is used for every expected moment, as the wall clock may be moved.
        const qint64 t0 = f.clock.monotonicMs();
        SoundService::playConfettiBoom();
        SoundService::playSubtaskCompleteSound();
        QCOMPARE(f.boomStarts().size(), 1);
        QCOMPARE(f.boomStarts().first().atMs, t0);
        QVERIFY(f.playsOf(SoundService::_fallbackShortPlayer()).isEmpty());
        // The chime is due at t0 + 100: still silent at 99 ms, heard at 100.
        f.advance(99);
        QVERIFY(f.playsOf(SoundService::_fallbackShortPlayer()).isEmpty());
        f.advance(1);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).size(), 1);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).first().atMs, t0 + 100);
        // The chime that waited for this deadline also clears it, so a later sound does not wait
        // again.
        QVERIFY(!SoundService::boomLeadDeadline());
        // The boom adds no vibration of its own. The single 500 comes from the subtask sound.
        QCOMPARE(f.haptics.vibrations, QList<int> { 500 });

        // No boom in the last 100 ms: at once, and no boom of its own.
        f.advance(500);
        SoundService::playTaskCompleteSound();
        const QList<AudioEvent> fanfares = f.playsOf(SoundService::_fallbackLongPlayer());
        QCOMPARE(fanfares.size(), 1);
        QCOMPARE(fanfares.first().atMs, t0 + 600);
        QVERIFY(SoundService::fanfarePaths.contains(fanfares.first().path));
        QCOMPARE(f.boomStarts().size(), 1);
        QCOMPARE(f.haptics.vibrations, (QList<int> { 500, 1500 }));
    }

    void aLaterBoomKeepsItsOwnDeadline()
    {
        SoundFixture f;
        QCoro::waitFor(SoundService::init());
        const qint64 t0 = f.clock.monotonicMs();
        // This boom sets the deadline to t0 + 100. The one at 50 ms moves it to t0 + 150, but the
        // first chime keeps the wait it began with.
        SoundService::playConfettiBoom();
        SoundService::playSubtaskCompleteSound();
        f.advance(50);
        SoundService::playConfettiBoom();
        QCOMPARE(*SoundService::boomLeadDeadline(), t0 + 150);

        // Both booms sound at once, each on its own pool player.
        QCOMPARE(f.boomStarts().size(), 2);
        QVERIFY(f.boomStarts().at(0).player != f.boomStarts().at(1).player);
        QCOMPARE(SoundService::boomPool()->playingCount(), 2);

        f.advance(50);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).size(), 1); // the first chime, on time
        QCOMPARE(*SoundService::boomLeadDeadline(), t0 + 150); // not cleared by the first chime's wait
        SoundService::playSubtaskCompleteSound();
        // Requested at t0 + 100 against a deadline of t0 + 150, the second chime waits only the
        // remaining 50 ms.
        f.advance(49);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).size(), 1);
        f.advance(1);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).size(), 2);
        QVERIFY(!SoundService::boomLeadDeadline());

        // A wall-clock jump back (daylight saving) does not stretch the window.
        f.clock.setNow(f.clock.now().addSecs(-3600));
        SoundService::playConfettiBoom();
        SoundService::playSubtaskCompleteSound();
        f.advance(100);
        QCOMPARE(f.playsOf(SoundService::_fallbackShortPlayer()).size(), 3);
    }

    void secondChimeRestartsTheChimePlayer()
    {
        SoundFixture f;
        // Scripted draws that pick the two chime files, short/3.wav and then short/7.mp3.
        f.random.ints = { 3, 7 };
        QCoro::waitFor(SoundService::init());
        // Marks the end of the events from init(), so that only the two chimes are compared.
        const int before = int(f.audio.events.size());
        SoundService::playSubtaskCompleteSound();
        SoundService::playSubtaskCompleteSound();
        QStringList calls;
        const int shortIndex = static_cast<FakeAudioPlayer *>(SoundService::_fallbackShortPlayer())->index();
        for (qsizetype i = before; i < f.audio.events.size(); ++i) {
            const AudioEvent &e = f.audio.events.at(i);
            QCOMPARE(e.player, shortIndex);
            calls.append(e.action + (e.action == u"play"_s ? u" "_s + e.path : QString()));
        }
        // The player is stopped before each load, so the second chime cuts off the first instead
        // of overlapping it.
        QCOMPARE(calls,
            (QStringList { u"releaseModeStop"_s, u"stop"_s, u"setSource"_s, u"play short/3.wav"_s, u"releaseModeStop"_s,
                u"stop"_s, u"setSource"_s, u"play short/7.mp3"_s }));
    }

    void withoutPoolTheBoomPlaysOnItsOwnPlayer()
    {
        SoundFixture f;
        // Only one load fails. It hits the pool, and the dedicated player can then open the same
        // file.
        f.audio.failLoads.insert(u"boom.wav"_s, 1);
        LogCapture log;
        QCoro::waitFor(SoundService::init());
        QVERIFY(!SoundService::boomPool());
        QCOMPARE(log.lines, QStringList { u"SoundService pool init failed (boom.wav): cannot open boom.wav"_s });
        SoundService::playConfettiBoom();
        const QList<AudioEvent> plays = f.playsOf(SoundService::_fallbackBoomPlayer());
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays.first().path, u"boom.wav"_s);
        // Still the one line from init(): falling back to the dedicated player is not logged as an
        // error.
        QCOMPARE(log.lines.size(), 1);
    }

    void failuresAreLoggedAndNeverReachTheCaller()
    {
        SoundFixture f;
        // Affects starting through the pool only. The dedicated players use "play", which is why
        // the boom is still heard after the pool fails.
        f.audio.failResume = true;
        f.audio.failLoads.insert(u"long/2.wav"_s, 1);
        // Draws the fanfare long/2.wav, the file set up to fail.
        f.random.ints = { 2 };
        LogCapture log;
        QCoro::waitFor(SoundService::init());
        QCOMPARE(log.lines, QStringList { u"SoundService warm-up failed: device lost"_s });
        // The pool cannot start a sound: the boom falls back to its own player.
        QCoro::waitFor(SoundService::playConfettiBoom());
        QCOMPARE(log.lines.last(), u"Error playing sound from pool (boom.wav): device lost"_s);
        QCOMPARE(f.playsOf(SoundService::_fallbackBoomPlayer()).size(), 1);
        // Lets the boom's 100 ms window pass. Otherwise the fanfare would wait on the fake clock,
        // and nothing would advance it during waitFor().
        f.advance(100);
        QCoro::waitFor(SoundService::playTaskCompleteSound());
        QCOMPARE(log.lines.last(), u"SoundService fallback play failed (long/2.wav): cannot open long/2.wav"_s);
    }

    void withoutAudioServiceEverythingIsLogged()
    {
        SoundFixture f(false);
        LogCapture log;
        QCoro::waitFor(SoundService::init());
        QCoro::waitFor(SoundService::playSubtaskCompleteSound());
        // The pool fails once, then each of the three dedicated players, and finally the sound
        // itself. With no scripted numbers the draw picks entry 0, short/0.mp3.
        QCOMPARE(log.lines,
            (QStringList { u"SoundService pool init failed (boom.wav): no audio service"_s,
                u"SoundService fallback prepare failed: no audio service"_s,
                u"SoundService fallback prepare failed: no audio service"_s,
                u"SoundService fallback prepare failed: no audio service"_s,
                u"SoundService fallback play failed (short/0.mp3): no audio service"_s }));
    }

    void playsBeforeInitWaitForIt()
    {
        SoundFixture f;
        f.audio.loadDelayMs = 30;
        // Playing without an earlier init() triggers the loading itself. The boom is held back and
        // sounds once the 30 ms load is over.
        SoundService::playConfettiBoom();
        QVERIFY(f.boomStarts().isEmpty());
        f.advance(30);
        QCOMPARE(f.boomStarts().size(), 1);
    }

    void vibration()
    {
        SoundFixture f;
        AppSettings::instance().setVibrationEnabled(false);
        QCoro::waitFor(VibrationService::vibrate(500));
        // With the preference off, the device is not even asked whether it has a vibrator.
        QCOMPARE(f.haptics.queries, 0);

        AppSettings::instance().setVibrationEnabled(true);
        f.haptics.vibrator = false;
        QCoro::waitFor(VibrationService::vibrate(500));
        // One query, but no vibration, as the device reports that it has none.
        QCOMPARE(f.haptics.queries, 1);
        QVERIFY(f.haptics.vibrations.isEmpty());

        f.haptics.vibrator = true;
        QCoro::waitFor(VibrationService::vibrate(1500));
        QCOMPARE(f.haptics.vibrations, QList<int> { 1500 });

        // The desktop registers no haptic service: the query fails and is logged.
        PlatformRegistry::instance().clear();
        LogCapture log;
        QCoro::waitFor(VibrationService::vibrate(500));
        QCOMPARE(log.lines, QStringList { u"Vibration failed: no haptic service on this platform"_s });
    }
};

/// The pool's contract on its own.
class TestAudioPlayerPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsAtMostFourIdlePlayers()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        FakeAudioService audio;
        // The pool starts with one ready player and keeps at most four idle. The limit does not
        // cap how many may play at once.
        std::unique_ptr<AudioPlayerPool> pool = QCoro::waitFor(AudioPlayerPool::create(&audio, u"boom.wav"_s, 1, 4));
        QCOMPARE(audio.players.size(), 1);
        QCOMPARE(pool->idleCount(), 1);

        // No sound finishes in between, so the first start takes the idle player and the other
        // five each create a new one.
        for (int i = 0; i < 6; ++i)
            QCoro::waitFor(pool->start(1.0));
        QCOMPARE(audio.players.size(), 6); // overlapping sounds, one player each
        QCOMPARE(pool->playingCount(), 6);
        QCOMPARE(pool->idleCount(), 0);

        for (int i = 0; i < 6; ++i)
            audio.player(i)->finish();
        QCOMPARE(pool->playingCount(), 0);
        // Six players come back, four are kept and two are scheduled for deletion.
        QCOMPARE(pool->idleCount(), 4);
        // Deferred deletions run only when such events are delivered. No event loop does that
        // here, so it is done by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int alive = 0;
        // The entries are guarded pointers that turn null once their player is deleted.
        for (const auto &player : std::as_const(audio.players))
            alive += !player.isNull();
        QCOMPARE(alive, 4);
        // Returned players are stopped and keep their source.
        QCOMPARE(audio.eventsOf(u"setSource"_s).size(), 6);
        QCOMPARE(audio.eventsOf(u"stop"_s).size(), 6);
    }

    void staleStopHandleLeavesTheNextSoundAlone()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        FakeAudioService audio;
        std::unique_ptr<AudioPlayerPool> pool = QCoro::waitFor(AudioPlayerPool::create(&audio, u"boom.wav"_s, 1, 4));
        const AudioStopHandle first = QCoro::waitFor(pool->start(1.0));
        // Finishing returns the player to the pool, and the next start reuses it. Both handles now
        // refer to the same player but to different sounds.
        audio.player(0)->finish(); // back to the idle list
        const AudioStopHandle second = QCoro::waitFor(pool->start(0.5));
        QCOMPARE(audio.players.size(), 1);
        // Stopping through the first handle must do nothing, since its sound has already ended.
        // Without that check it would silence the second.
        QCoro::waitFor(first.stop());
        QVERIFY(audio.player(0)->isPlaying());
        QCoro::waitFor(second.stop());
        QVERIFY(!audio.player(0)->isPlaying());
        QCOMPARE(pool->idleCount(), 1);
        QCoro::waitFor(second.stop()); // twice: nothing more
        // A second return of the same player would put it on the idle list twice and let two
        // sounds share it.
        QCOMPARE(pool->idleCount(), 1);
    }
};

// Written by hand because the QTest main macros run a single test class. The application object
// comes first, as the tests process events.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestSoundService t;
        // The results are combined with OR, so a failure in either class makes the exit code
        // non-zero and the second class runs regardless.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestAudioPlayerPool t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "test_sound_service.moc"
