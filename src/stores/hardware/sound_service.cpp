/*
 * Plays the boom from a pool of loaded players, and the chimes and fanfares from single players
 * made on first use, after one initialisation that all callers share. Failures in playing are
 * logged and do not reach the caller. A boom opens a short window before its first wait, and a
 * chime or fanfare asked for meanwhile waits until it closes, so it follows the boom. All state
 * sits in one SoundState; reset() raises its generation, which tells an initialisation still under
 * way that its result is no longer wanted.
 */
#include "sound_service.h"

#include "audio_player_pool.h"
#include "log.h"
#include "platform/audio_service.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "vibration_service.h"

#include <QCoroSignal>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// How many milliseconds after a boom is asked for the sounds that follow it are held back.
constexpr int kBoomLeadMs = 100;
constexpr int kPoolMaxIdle = 4;
constexpr int kPoolUpFront = 1;

/// Announces the end of the shared initialisation to everyone waiting for it.
class InitSignal : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished();
};

struct SoundState
{
    // Never freed: players must not outlive the application object in static destruction.
    InitSignal *initSignal = new InitSignal;
    // Raised by reset(); the initialisation compares it with the value it started with after its
    // waits.
    quint64 generation = 0;
    bool initStarted = false;
    bool initDone = false;
    std::unique_ptr<AudioPlayerPool> pool;
    QPointer<AudioPlayer> boomPlayer;
    QPointer<AudioPlayer> shortPlayer;
    QPointer<AudioPlayer> longPlayer;
    // In monotonic milliseconds; empty when there is no boom to wait for.
    std::optional<qint64> boomLeadDeadline;
};

SoundState &state()
{
    static auto *s = new SoundState;
    return *s;
}

AudioService *audioService()
{
    return PlatformRegistry::instance().lookup<AudioService>(channel::audio);
}

// Makes the player on first use, and again after reset() has deleted it, since the QPointer then
// reads as null. Returns null when there is no audio service.
AudioPlayer *lazyPlayer(QPointer<AudioPlayer> &slot)
{
    if (!slot) {
        if (AudioService *service = audioService())
            slot = service->createPlayer(state().initSignal);
    }
    return slot;
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

AudioError noAudioService()
{
    return AudioError(u"no audio service"_s);
}

QCoro::Task<> runInitialization()
{
    const quint64 generation = state().generation;
    co_await SoundService::_initialize();
    // A run started at generation 0 must not mark generation 1 as done: its callers would go on
    // before their own initialisation had ended.
    if (state().generation != generation)
        co_return;
    state().initDone = true;
    Q_EMIT state().initSignal->finished();
}

} // namespace

const QString SoundService::boomPath = u"boom.wav"_s;
const QStringList SoundService::chimePaths = {
    u"short/0.mp3"_s,
    u"short/1.mp3"_s,
    u"short/2.mp3"_s,
    u"short/3.wav"_s,
    u"short/4.wav"_s,
    u"short/5.mp3"_s,
    u"short/6.mp3"_s,
    u"short/7.mp3"_s,
    u"short/8.mp3"_s,
    u"short/9.mp3"_s,
};
const QStringList SoundService::fanfarePaths = { u"long/0.mp3"_s, u"long/1.mp3"_s, u"long/2.wav"_s };

QCoro::Task<> SoundService::init()
{
    SoundState &s = state();
    if (!s.initStarted) {
        s.initStarted = true;
        runInitialization(); // shared by every caller; each one waits for its end below
    }
    // QCoro tasks start at once, so the initialisation may already have ended in the call above.
    // Its signal has then been sent, and waiting for it here would never end.
    if (!s.initDone)
        co_await qCoro(s.initSignal, &InitSignal::finished);
}

QCoro::Task<> SoundService::_initialize()
{
    SoundState &s = state();
    const quint64 generation = s.generation;
    try {
        std::unique_ptr<AudioPlayerPool> pool
            = co_await AudioPlayerPool::create(audioService(), boomPath, kPoolUpFront, kPoolMaxIdle);
        // After a reset the new pool is still only held locally, so returning frees it and leaves
        // the fresh state alone.
        if (s.generation != generation)
            co_return;
        // Stored before the warm-up, which logs its own failures, so the pool stays in use even
        // when warming up fails.
        s.pool = std::move(pool);
        co_await _warmUpPool(s.pool.get());
    } catch (const std::exception &error) {
        logLine(u"SoundService pool init failed ("_s + boomPath + u"): "_s + errorText(error));
    }
    if (s.generation != generation)
        co_return;
    // Reached also when the pool could not be made, as the boom then depends on its fallback
    // player.
    co_await _prepareFallbackPlayer(_fallbackBoomPlayer());
    co_await _prepareFallbackPlayer(_fallbackShortPlayer());
    co_await _prepareFallbackPlayer(_fallbackLongPlayer());
}

QCoro::Task<> SoundService::_warmUpPool(AudioPlayerPool *pool)
{
    if (!pool)
        co_return;
    try {
        // Plays once at volume 0 and stops, which puts the player back on the idle list for the
        // first audible boom.
        const AudioStopHandle handle = co_await pool->start(0.0);
        co_await handle.stop();
    } catch (const std::exception &error) {
        logLine(u"SoundService warm-up failed: "_s + errorText(error));
    }
}

QCoro::Task<> SoundService::_prepareFallbackPlayer(AudioPlayer *player)
{
    try {
        if (!player)
            throw noAudioService();
        co_await player->setReleaseModeStop();
    } catch (const std::exception &error) {
        logLine(u"SoundService fallback prepare failed: "_s + errorText(error));
    }
}

QCoro::Task<> SoundService::_playPath(QString path, AudioPlayer *player)
{
    // reset() may delete the player during the wait for the initialisation; the guard then turns
    // null instead of dangling.
    QPointer<AudioPlayer> guard(player);
    co_await init();
    co_await _playPathWithFallback(guard, path);
}

QCoro::Task<> SoundService::_playPathWithFallback(AudioPlayer *player, QString path)
{
    // Checked again after each wait, since the player may be deleted meanwhile; the error thrown
    // then ends up in the log line below.
    QPointer<AudioPlayer> guard(player);
    try {
        if (!guard)
            throw noAudioService();
        co_await _prepareFallbackPlayer(guard);
        if (!guard)
            throw noAudioService();
        co_await guard->stop();
        if (!guard)
            throw noAudioService();
        co_await guard->play(path);
    } catch (const std::exception &error) {
        logLine(u"SoundService fallback play failed ("_s + path + u"): "_s + errorText(error));
    }
}

QCoro::Task<> SoundService::_playBoom()
{
    // Stays false when there is no pool or its start failed, and the boom then goes to the
    // fallback player.
    bool played = false;
    try {
        co_await init();
        if (AudioPlayerPool *pool = state().pool.get()) {
            // The pool takes the player back when the sound ends; the handle is not needed.
            co_await pool->start(1.0);
            played = true;
        }
    } catch (const std::exception &error) {
        logLine(u"Error playing sound from pool ("_s + boomPath + u"): "_s + errorText(error));
    }
    if (!played)
        co_await _playPathWithFallback(_fallbackBoomPlayer(), boomPath);
}

void SoundService::_openBoomLeadWindow()
{
    std::optional<qint64> &deadline = state().boomLeadDeadline;
    // A boom at 5000 ms sets the deadline to 5100, and another at 5040 moves it to 5140.
    const qint64 candidate = Clock::instance().monotonicMs() + kBoomLeadMs;
    // The deadline only ever moves forward.
    if (deadline && candidate <= *deadline)
        return;
    deadline = candidate;
}

QCoro::Task<> SoundService::_waitForBoomLeadWindow()
{
    SoundState &s = state();
    if (!s.boomLeadDeadline)
        co_return;
    const qint64 seen = *s.boomLeadDeadline;
    // With a deadline of 5100, a chime asked for at 5040 sleeps 60 ms; one asked for at 5200 does
    // not sleep and only clears the old deadline.
    const qint64 remaining = seen - Clock::instance().monotonicMs();
    if (remaining > 0)
        co_await Clock::instance().sleep(remaining);
    // A boom that moved the deadline meanwhile keeps it for its own followers.
    if (s.boomLeadDeadline == seen)
        s.boomLeadDeadline.reset();
}

QString SoundService::_randomPath(const QStringList &list)
{
    if (list.isEmpty())
        return {};
    return list.at(Random::instance().nextInt(int(list.size())));
}

QCoro::Task<> SoundService::playSubtaskCompleteSound()
{
    co_await _waitForBoomLeadWindow();
    const QString path = _randomPath(chimePaths);
    co_await _playPath(path, _fallbackShortPlayer());
    // Runs once the play call has ended, and also when the sound failed, because _playPath logs
    // its errors instead of throwing them.
    VibrationService::vibrate(500);
}

QCoro::Task<> SoundService::playTaskCompleteSound()
{
    co_await _waitForBoomLeadWindow();
    const QString path = _randomPath(fanfarePaths);
    co_await _playPath(path, _fallbackLongPlayer());
    VibrationService::vibrate(1500);
}

QCoro::Task<> SoundService::playConfettiBoom()
{
    _openBoomLeadWindow(); // before the first wait: a chime asked for right after must follow
    co_await _playBoom();
}

AudioPlayer *SoundService::_fallbackBoomPlayer()
{
    return lazyPlayer(state().boomPlayer);
}

AudioPlayer *SoundService::_fallbackShortPlayer()
{
    return lazyPlayer(state().shortPlayer);
}

AudioPlayer *SoundService::_fallbackLongPlayer()
{
    return lazyPlayer(state().longPlayer);
}

// The state keeps ownership. Null until the initialisation has stored a pool, and again after
// reset().
AudioPlayerPool *SoundService::boomPool()
{
    return state().pool.get();
}

std::optional<qint64> SoundService::boomLeadDeadline()
{
    return state().boomLeadDeadline;
}

void SoundService::reset()
{
    SoundState &s = state();
    // All of the state is renewed before the signal below goes out, because callers let go by it
    // carry on with their sounds and must not meet the old pool or players.
    ++s.generation;
    s.initStarted = false;
    s.initDone = false;
    s.pool.reset();
    delete s.boomPlayer.data();
    delete s.shortPlayer.data();
    delete s.longPlayer.data();
    s.boomLeadDeadline.reset();
    // Anyone still waiting for the old initialisation is let go.
    Q_EMIT s.initSignal->finished();
}

} // namespace quendra

#include "sound_service.moc"
