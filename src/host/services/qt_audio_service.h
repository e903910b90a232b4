#pragma once

#include "platform/audio_service.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace quendra {

/// A player on Qt Multimedia, playing files from the assets folder.
class QtAudioPlayer : public AudioPlayer
{
    Q_OBJECT
public:
    QtAudioPlayer(const QString &assetsDir, QObject *parent);

    QCoro::Task<> setReleaseModeStop() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> play(const QString &assetPath) override;
    QCoro::Task<> resume() override;
    void setVolume(double volume) override;

private:
    QString m_assetsDir;
    QString m_loaded;
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

class QtAudioService : public AudioService
{
    Q_OBJECT
public:
    explicit QtAudioService(const QString &assetsDir, QObject *parent = nullptr);

    AudioPlayer *createPlayer(QObject *parent) override;
    /// The assets folder next to the executable, or QUENDRA_ASSETS_DIR.
    static QString defaultAssetsDir();

private:
    QString m_assetsDir;
};

} // namespace quendra
