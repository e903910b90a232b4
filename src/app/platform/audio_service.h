#pragma once

#include <QCoroTask>
#include <QObject>

namespace quendra {

/// One audio player playing application assets ("boom.wav", "short/0.mp3", …).
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// After a sound ends or is stopped the player keeps its source and can start again.
    virtual QCoro::Task<> setReleaseModeStop() = 0;
    virtual QCoro::Task<> stop() = 0;
    /// Loads the asset (when not loaded) and starts it from the beginning.
    virtual QCoro::Task<> play(const QString &assetPath) = 0;
    virtual QCoro::Task<> resume() = 0;
    virtual void setVolume(double volume) = 0;

Q_SIGNALS:
    void completed();
};

class AudioService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual AudioPlayer *createPlayer(QObject *parent) = 0;
};

} // namespace quendra
