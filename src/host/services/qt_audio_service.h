#pragma once

#include "platform/audio_service.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace quendra {

/// A player on Qt Multimedia, playing files from the assets folder. QMediaPlayer keeps its
/// source after an end or a stop, which is the release mode "stop".
class QtAudioPlayer : public AudioPlayer
{
    Q_OBJECT
public:
    QtAudioPlayer(const QString &assetsDir, QObject *parent);

    QCoro::Task<> setReleaseModeStop() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> setSource(const QString &assetPath) override;
    QCoro::Task<> play(const QString &assetPath) override;
    QCoro::Task<> resume() override;
    void setVolume(double volume) override;

    /// How long a source may take to load before it counts as broken.
    static constexpr int loadTimeoutMs = 3000;

private:
    QString m_assetsDir;
    QString m_loaded;
    bool m_loading = false;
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
    /// Keeps the media backend's own complaints (one per player when no sound server runs) out
    /// of the log: the service says once that sounds are off. QUENDRA_AUDIO_DEBUG=1 keeps them.
    static void quietBackendNoise();

private:
    QString m_assetsDir;
    bool m_checkedDevice = false;
};

} // namespace quendra
