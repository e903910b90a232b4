/*
 * Announces each haptic request by signal and then passes impacts and clicks on to Haptics, so
 * listeners hear of it even without a haptic service.
 */
#include "haptic_feedback.h"

#include "haptics.h"

#include <QJSEngine>

namespace quendra {

HapticFeedback &HapticFeedback::instance()
{
    static HapticFeedback *feedback = new HapticFeedback;
    return *feedback;
}

HapticFeedback *HapticFeedback::create(QQmlEngine *, QJSEngine *)
{
    // Otherwise the QML engine would own the singleton and delete it, while C++ code still uses
    // instance().
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void HapticFeedback::heavyImpact()
{
    Q_EMIT requested(Kind::heavyImpact);
    Haptics::heavyImpact();
}

void HapticFeedback::mediumImpact()
{
    Q_EMIT requested(Kind::mediumImpact);
    Haptics::mediumImpact();
}

void HapticFeedback::selectionClick()
{
    Q_EMIT requested(Kind::selectionClick);
    Haptics::selectionClick();
}

} // namespace quendra
