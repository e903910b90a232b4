#pragma once

#include "fake_audio.h"
#include "fake_services.h"
#include "hardware/sound_service.h"
#include "platform/platform_registry.h"

#include <QCoreApplication>
#include <QQuickView>

namespace quendra::test {

/// Scripted random numbers that also remember the bounds asked for.
class RecordingRandom : public FakeRandom
{
public:
    int nextInt(int bound) override
    {
        bounds.append(bound);
        return FakeRandom::nextInt(bound);
    }
    QList<int> bounds;
};

/// A window manager whose engine view is a real (offscreen) window.
class WindowedManager : public FakeWindowManager
{
    Q_OBJECT
public:
    explicit WindowedManager(QQuickView *view)
        : m_view(view)
    { }
    QQuickView *view() const override { return m_view; }

private:
    QQuickView *m_view;
};

/// Lets coroutines woken through queued signals run.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

/// Registers a fake audio service and readies the sound service on it.
inline void readySound(FakeAudioService *audio)
{
    SoundService::reset();
    PlatformRegistry::instance().registerService(channel::audio, audio);
    QCoro::waitFor(SoundService::init());
    settle();
}

/// The plays (not stops or loads) that the fake players received, as paths.
inline QStringList playedPaths(const FakeAudioService &audio)
{
    QStringList paths;
    for (const AudioEvent &e : audio.events) {
        if (e.action == QStringLiteral("play") || (e.action == QStringLiteral("resume") && e.volume > 0))
            paths.append(e.path);
    }
    return paths;
}

} // namespace quendra::test
