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
    /// A medium tap (each third card of a ten-fold draw).
    Q_INVOKABLE virtual void mediumImpact() { }
    /// The light tick of a changed selection (a draw's result turning over).
    Q_INVOKABLE virtual void selectionClick() { }
};

} // namespace quendra
