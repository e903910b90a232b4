#pragma once

#include <QCoroTask>
#include <QObject>

namespace quendra {

/// The device's vibrator. The desktop host registers none.
class HapticService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<bool> hasVibrator() = 0;
    /// Vibrates for durationMs; finishes when the request is handed over, not when it ends.
    virtual QCoro::Task<> vibrate(int durationMs) = 0;
    /// A short heavy tap (strikes, the start button); a device without one ignores it.
    Q_INVOKABLE virtual void heavyImpact() { }
    /// A light tick as a choice changes; a device without one ignores it.
    Q_INVOKABLE virtual void selectionClick() { }
};

} // namespace quendra
