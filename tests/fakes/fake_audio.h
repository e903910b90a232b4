#pragma once

#include "platform/audio_service.h"
#include "platform/clock.h"
#include "platform/haptic_service.h"

#include <QHash>
#include <QList>
#include <QPointer>

namespace quendra::test {

class FakeAudioService;

/// One thing a fake player was asked to do, stamped with the clock's monotonic time.
struct AudioEvent
{
    int player = -1; ///< index in FakeAudioService::players
    QString action; ///< "releaseModeStop", "stop", "setSource", "play", "resume"
    QString path; ///< the source for setSource/play/resume
    qint64 atMs = 0;
    double volume = 1.0;
};

/// A player that records its calls; sounds play until the test ends them with finish().
class FakeAudioPlayer : public AudioPlayer
{
    Q_OBJECT
public:
    FakeAudioPlayer(FakeAudioService *service, int index, QObject *parent)
        : AudioPlayer(parent)
        , m_service(service)
        , m_index(index)
    { }

    QCoro::Task<> setReleaseModeStop() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> setSource(const QString &assetPath) override;
    QCoro::Task<> play(const QString &assetPath) override;
    QCoro::Task<> resume() override;
    void setVolume(double volume) override { m_volume = volume; }

    /// The sound plays to its end.
    void finish()
    {
        m_playing = false;
        Q_EMIT completed();
    }

    int index() const { return m_index; }
    bool isPlaying() const { return m_playing; }
    QString source() const { return m_source; }
    bool releaseModeStop() const { return m_releaseModeStop; }

private:
    void record(const QString &action, const QString &path = {});

    FakeAudioService *m_service;
    int m_index;
    QString m_source;
    double m_volume = 1.0;
    bool m_playing = false;
    bool m_releaseModeStop = false;
};

/// An audio service whose players record every call. Loads can be made slow (on the test
/// clock) or made to fail.
class FakeAudioService : public AudioService
{
    Q_OBJECT
public:
    using AudioService::AudioService;

    AudioPlayer *createPlayer(QObject *parent) override
    {
        auto *player = new FakeAudioPlayer(this, int(players.size()), parent);
        players.append(player);
        return player;
    }

    QList<AudioEvent> eventsOf(const QString &action) const
    {
        QList<AudioEvent> found;
        for (const AudioEvent &e : events) {
            if (e.action == action)
                found.append(e);
        }
        return found;
    }
    FakeAudioPlayer *player(int index) const { return players.value(index); }

    QList<QPointer<FakeAudioPlayer>> players;
    QList<AudioEvent> events;
    /// Loading takes this long on the test clock.
    qint64 loadDelayMs = 0;
    /// The next n loads of a path fail.
    QHash<QString, int> failLoads;
    /// resume() fails on every player.
    bool failResume = false;
};

/// A vibrator that records what it was asked.
class FakeHaptics : public HapticService
{
    Q_OBJECT
public:
    using HapticService::HapticService;

    QCoro::Task<bool> hasVibrator() override
    {
        ++queries;
        co_return vibrator;
    }
    QCoro::Task<> vibrate(int durationMs) override
    {
        vibrations.append(durationMs);
        co_return;
    }

    bool vibrator = true;
    int queries = 0;
    QList<int> vibrations;
};

inline void FakeAudioPlayer::record(const QString &action, const QString &path)
{
    m_service->events.append({ m_index, action, path, Clock::instance().monotonicMs(), m_volume });
}

inline QCoro::Task<> FakeAudioPlayer::setReleaseModeStop()
{
    m_releaseModeStop = true;
    record(QStringLiteral("releaseModeStop"));
    co_return;
}

inline QCoro::Task<> FakeAudioPlayer::stop()
{
    m_playing = false;
    record(QStringLiteral("stop"), m_source);
    co_return;
}

inline QCoro::Task<> FakeAudioPlayer::setSource(const QString &assetPath)
{
    if (m_source == assetPath)
        co_return;
    record(QStringLiteral("setSource"), assetPath);
    QPointer<FakeAudioPlayer> self(this);
    QPointer<FakeAudioService> service(m_service);
    if (service && service->loadDelayMs > 0)
        co_await Clock::instance().sleep(service->loadDelayMs);
    if (service && service->failLoads.value(assetPath) > 0) {
        --service->failLoads[assetPath];
        throw AudioError(QStringLiteral("cannot open ") + assetPath);
    }
    if (self)
        m_source = assetPath;
}

inline QCoro::Task<> FakeAudioPlayer::play(const QString &assetPath)
{
    QPointer<FakeAudioPlayer> self(this);
    co_await setSource(assetPath);
    if (!self)
        co_return;
    m_playing = true;
    record(QStringLiteral("play"), assetPath);
}

inline QCoro::Task<> FakeAudioPlayer::resume()
{
    if (m_service->failResume)
        throw AudioError(QStringLiteral("device lost"));
    m_playing = true;
    record(QStringLiteral("resume"), m_source);
    co_return;
}

} // namespace quendra::test
