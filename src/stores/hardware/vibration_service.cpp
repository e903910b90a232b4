/*
 * Passes a vibration request to the platform's haptic service when the user setting allows it, and
 * turns a std::exception on the way into a log line.
 */
#include "vibration_service.h"

#include "log.h"
#include "platform/haptic_service.h"
#include "platform/platform_registry.h"
#include "settings/app_settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

QCoro::Task<> VibrationService::vibrate(int duration)
{
    if (!AppSettings::instance().vibrationEnabled())
        co_return;
    try {
        QPointer<HapticService> haptics = PlatformRegistry::instance().lookup<HapticService>(channel::haptics);
        if (!haptics)
            throw std::runtime_error("no haptic service on this platform");
        const bool hasVibrator = co_await haptics->hasVibrator();
        // The service may be destroyed while the coroutine is suspended in hasVibrator(), so the
        // QPointer is tested again.
        if (hasVibrator && haptics)
            haptics->vibrate(duration); // handed over, not waited for
    } catch (const std::exception &error) {
        logLine(u"Vibration failed: "_s + QString::fromUtf8(error.what()));
    }
}

} // namespace quendra
