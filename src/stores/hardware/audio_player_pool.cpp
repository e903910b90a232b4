/*
 * Lends out players for one source and takes them back. start() takes one from m_idle or makes it,
 * enters it in m_playing under a new play id and returns a handle with that id. The end of the
 * sound and the handle's stop() both lead to _finish(), which acts only while the player still has
 * that id.
 */
#include "audio_player_pool.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QCoro::Task<> nothing()
{
    co_return;
}

} // namespace

AudioStopHandle::AudioStopHandle(AudioPlayerPool *pool, AudioPlayer *player, quint64 playId)
    : m_pool(pool)
    , m_player(player)
    , m_playId(playId)
{ }

QCoro::Task<> AudioStopHandle::stop() const
{
    if (!m_pool || !m_player)
        return nothing();
    // Returns the task without being a coroutine itself, so the handle need not outlive this call.
    return m_pool->_finish(m_player, m_playId);
}

AudioPlayerPool::AudioPlayerPool(AudioService *service, QString source, int maxIdle)
    : m_service(service)
    , m_source(std::move(source))
    , m_maxIdle(maxIdle)
{ }

QCoro::Task<std::unique_ptr<AudioPlayerPool>> AudioPlayerPool::create(
    AudioService *service, QString source, int minPlayers, int maxIdle)
{
    if (!service)
        throw AudioError(u"no audio service"_s);
    // Plain new, because std::make_unique cannot reach the private constructor.
    std::unique_ptr<AudioPlayerPool> pool(new AudioPlayerPool(service, std::move(source), maxIdle));
    for (int i = 0; i < minPlayers; ++i) {
        AudioPlayer *player = co_await pool->_createPlayer();
        pool->m_idle.append(player);
    }
    co_return pool;
}

QCoro::Task<AudioPlayer *> AudioPlayerPool::_createPlayer()
{
    if (!m_service)
        throw AudioError(u"no audio service"_s);
    QPointer<AudioPlayer> player = m_service->createPlayer(this);
    if (!player)
        throw AudioError(u"the audio service made no player"_s);
    // Connected once per player, which serves many plays, so the current play id is looked up when
    // the sound ends. A player already stopped through its handle is no longer in m_playing and is
    // skipped.
    connect(player, &AudioPlayer::completed, this, [this, player] {
        if (player && m_playing.contains(player))
            _finish(player, m_playing.value(player));
    });
    try {
        co_await player->setReleaseModeStop();
        co_await player->setSource(m_source);
    } catch (...) {
        // The player is in no list yet, so it is deleted here before the error goes on to the
        // caller.
        delete player.data();
        throw;
    }
    co_return player.data();
}

QCoro::Task<AudioStopHandle> AudioPlayerPool::start(double volume)
{
    QPointer<AudioPlayerPool> self(this);
    QPointer<AudioPlayer> player;
    if (m_idle.isEmpty())
        player = co_await _createPlayer();
    else
        player = m_idle.takeLast();
    if (!self || !player)
        throw AudioError(u"the sound pool went away"_s);
    // Ids start at 1, so the 0 that m_playing.value() gives for an absent player matches no play.
    // If play 1 ends and play 2 reuses its player, the handle of play 1 finds 2 and does nothing.
    const quint64 playId = ++m_lastPlayId;
    // Entered before resume(), so a sound that ends during that wait is already found by the
    // completed handler.
    m_playing.insert(player, playId);
    try {
        player->setVolume(volume);
        co_await player->resume();
    } catch (...) {
        if (self)
            m_playing.remove(player);
        delete player.data();
        throw;
    }
    co_return AudioStopHandle(this, player, playId);
}

QCoro::Task<> AudioPlayerPool::_finish(QPointer<AudioPlayer> player, quint64 playId)
{
    // Taken off the playing list before the first wait, so the end of a sound and its stop
    // handle never return the same player twice.
    if (!player || m_playing.value(player) != playId)
        co_return;
    m_playing.remove(player);
    QPointer<AudioPlayerPool> self(this);
    try {
        co_await player->stop();
    } catch (...) {
        delete player.data();
        throw;
    }
    if (!self || !player)
        co_return;
    // With m_maxIdle at 4 and four players idle, a fifth is freed. It goes through deleteLater()
    // because this may still run inside the player's own completed signal.
    if (m_idle.size() < m_maxIdle)
        m_idle.append(player);
    else
        player->deleteLater();
}

} // namespace quendra
