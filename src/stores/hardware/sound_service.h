#pragma once

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace quendra {

class AudioPlayer;
class AudioPlayerPool;

/// Chimes, fanfares and the confetti boom. Process-wide: players are made once and kept for the
/// whole run. No operation ever fails towards its caller; failures are logged.
class SoundService
{
public:
    /// Loads the players once; every call returns (a wait for) that same initialisation.
    static QCoro::Task<> init();
    /// A random chime on the one chime player (cutting off the previous chime), then 500 ms of
    /// vibration. Follows a boom requested within the last 100 ms.
    static QCoro::Task<> playSubtaskCompleteSound();
    /// A random fanfare on the one fanfare player, then 1500 ms of vibration; follows a boom too.
    static QCoro::Task<> playTaskCompleteSound();
    /// Holds completion sounds back for 100 ms and plays the boom; booms overlap each other.
    static QCoro::Task<> playConfettiBoom();

    static const QString boomPath;
    static const QStringList chimePaths;
    static const QStringList fanfarePaths;

    // The steps, named as the sound design names them.
    static QCoro::Task<> _initialize();
    static QCoro::Task<> _warmUpPool(AudioPlayerPool *pool);
    static QCoro::Task<> _prepareFallbackPlayer(AudioPlayer *player);
    static QCoro::Task<> _playPath(QString path, AudioPlayer *player);
    static QCoro::Task<> _playPathWithFallback(AudioPlayer *player, QString path);
    static QCoro::Task<> _playBoom();
    static void _openBoomLeadWindow();
    static QCoro::Task<> _waitForBoomLeadWindow();
    static QString _randomPath(const QStringList &list);

    /// The dedicated players, made on first use (nullptr while no audio service is registered).
    static AudioPlayer *_fallbackBoomPlayer();
    static AudioPlayer *_fallbackShortPlayer();
    static AudioPlayer *_fallbackLongPlayer();
    /// The boom pool, or nullptr when it is absent.
    static AudioPlayerPool *boomPool();
    /// Until when completion sounds hold back (monotonic clock milliseconds), if a window is open.
    static std::optional<qint64> boomLeadDeadline();

    /// Forgets the players, the pool, the window and the initialisation (tests start afresh).
    static void reset();
};

} // namespace quendra
