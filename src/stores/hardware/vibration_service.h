#pragma once

#include <QCoroTask>

namespace quendra {

/// Haptic pulses on successes, where the user allows them and the device has a vibrator.
class VibrationService
{
public:
    /// Vibrates for duration milliseconds. Never fails towards the caller: a missing haptic
    /// service (the desktop) is logged.
    static QCoro::Task<> vibrate(int duration);
};

} // namespace quendra
