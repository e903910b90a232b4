#pragma once

#include <QCoroTask>
#include <QObject>
#include <stdexcept>

namespace quendra {

/// A sound that could not be loaded or started.
class AudioError : public std::runtime_error
{
public:
    explicit AudioError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    QString text() const { return QString::fromUtf8(what()); }
};

/// One audio player playing application assets ("boom.wav", "short/0.mp3", …). Operations throw
/// AudioError when the platform cannot load or start a sound.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// After a sound ends or is stopped the player keeps its source and can start again.
    virtual QCoro::Task<> setReleaseModeStop() = 0;
    virtual QCoro::Task<> stop() = 0;
    /// Loads the asset without starting it; nothing to do when it is the loaded one.
    virtual QCoro::Task<> setSource(const QString &assetPath) = 0;
    /// Loads the asset (when not loaded) and starts it from the beginning.
    virtual QCoro::Task<> play(const QString &assetPath) = 0;
    /// Starts the loaded source from where it stands (the beginning after a stop or an end).
    virtual QCoro::Task<> resume() = 0;
    virtual void setVolume(double volume) = 0;

Q_SIGNALS:
    /// The sound played to its end.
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
