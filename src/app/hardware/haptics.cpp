#include "haptics.h"

#include "platform/platform_registry.h"

#include <QMetaObject>

namespace quendra {

void Haptics::heavyImpact()
{
    // Looked up by method name: the haptic interface belongs to the platform layer, and a service
    // without this tap simply gives none.
    QObject *service = PlatformRegistry::instance().service(channel::haptics);
    if (service && service->metaObject()->indexOfMethod("heavyImpact()") >= 0)
        QMetaObject::invokeMethod(service, "heavyImpact", Qt::DirectConnection);
}

} // namespace quendra
