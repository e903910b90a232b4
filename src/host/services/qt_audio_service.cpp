#include "qt_audio_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quendra {

QtAudioPlayer::QtAudioPlayer(const QString &assetsDir, QObject *parent)
    : AudioPlayer(parent)
    , m_assetsDir(assetsDir)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT completed();
    });
}

QCoro::Task<> QtAudioPlayer::setReleaseModeStop()
{
    // QMediaPlayer keeps its source after the end or a stop: this is its only mode.
    co_return;
}

QCoro::Task<> QtAudioPlayer::stop()
{
    m_player.stop();
    co_return;
}

QCoro::Task<> QtAudioPlayer::play(const QString &assetPath)
{
    if (m_loaded != assetPath) {
        m_player.setSource(QUrl::fromLocalFile(QDir(m_assetsDir).filePath(assetPath)));
        m_loaded = assetPath;
    }
    m_player.setPosition(0);
    m_player.play();
    co_return;
}

QCoro::Task<> QtAudioPlayer::resume()
{
    m_player.play();
    co_return;
}

void QtAudioPlayer::setVolume(double volume)
{
    m_output.setVolume(float(volume));
}

QtAudioService::QtAudioService(const QString &assetsDir, QObject *parent)
    : AudioService(parent)
    , m_assetsDir(assetsDir)
{
}

AudioPlayer *QtAudioService::createPlayer(QObject *parent)
{
    return new QtAudioPlayer(m_assetsDir, parent);
}

QString QtAudioService::defaultAssetsDir()
{
    const QString env = qEnvironmentVariable("QUENDRA_ASSETS_DIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + u"/assets"_s;
}

} // namespace quendra
