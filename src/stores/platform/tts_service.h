#pragma once

#include <QCoroTask>
#include <QObject>

namespace quendra {

/// Text-to-speech. Every call may fail (no engine, no voice); failures come back as false.
class TtsService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<bool> setLanguage(const QString &language) = 0;
    /// 0.0 (slowest) to 1.0 (fastest), 0.5 being the normal pace.
    virtual QCoro::Task<bool> setSpeechRate(double rate) = 0;
    virtual QCoro::Task<bool> setVolume(double volume) = 0;
    virtual QCoro::Task<bool> speak(const QString &text) = 0;
    virtual QCoro::Task<bool> stop() = 0;
};

} // namespace quendra
