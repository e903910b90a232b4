#pragma once

#include "platform/audio_service.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

namespace quendra {

class AudioPlayerPool;

/// Ends one play started on a pool. Using it after the sound has ended, or twice, does nothing:
/// the player may already be playing someone else's sound.
class AudioStopHandle
{
public:
    AudioStopHandle() = default;
    AudioStopHandle(AudioPlayerPool *pool, AudioPlayer *player, quint64 playId);

    QCoro::Task<> stop() const;

private:
    QPointer<AudioPlayerPool> m_pool;
    QPointer<AudioPlayer> m_player;
    quint64 m_playId = 0;
};

/// Players for one asset, so that sounds fired in quick succession overlap instead of cutting
/// each other off. A play takes an idle player (or makes one); when the sound ends or its stop
/// handle is used the player goes back to the idle list, or is freed when maxIdle are idle.
/// Everything runs on the GUI thread, which serialises taking and returning players.
class AudioPlayerPool : public QObject
{
    Q_OBJECT
public:
    /// A pool for source with minPlayers players made and loaded up front. Throws AudioError when
    /// a player cannot be made or the source cannot be loaded.
    static QCoro::Task<std::unique_ptr<AudioPlayerPool>> create(
        AudioService *service, QString source, int minPlayers, int maxIdle);

    /// Starts the source at volume on an idle or new player.
    QCoro::Task<AudioStopHandle> start(double volume);

    QString source() const { return m_source; }
    int idleCount() const { return int(m_idle.size()); }
    int playingCount() const { return int(m_playing.size()); }

private:
    friend class AudioStopHandle;
    AudioPlayerPool(AudioService *service, QString source, int maxIdle);

    QCoro::Task<AudioPlayer *> _createPlayer();
    /// Stops player if it still plays playId and returns it to the idle list (or frees it).
    QCoro::Task<> _finish(QPointer<AudioPlayer> player, quint64 playId);

    QPointer<AudioService> m_service;
    QString m_source;
    int m_maxIdle;
    QList<AudioPlayer *> m_idle;
    QHash<AudioPlayer *, quint64> m_playing;
    quint64 m_lastPlayId = 0;
};

} // namespace quendra
