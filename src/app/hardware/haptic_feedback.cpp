/*
 * Gives C++ and QML one shared object, created on first use and marked C++-owned so the engine
 * won't delete it.
 */
#include "haptic_feedback.h"

#include <QJSEngine>

namespace quendra {

HapticFeedback &HapticFeedback::instance()
{
    static HapticFeedback *feedback = new HapticFeedback;
    return *feedback;
}

HapticFeedback *HapticFeedback::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

} // namespace quendra
