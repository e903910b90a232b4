#include "haptics.h"

#include "platform/platform_registry.h"

#include <QMetaObject>

namespace quendra {

namespace {

// Looked up by method name: the haptic interface belongs to the platform layer, and a service
// without this tap simply gives none.
void invokeTap(const char *method, const char *signature)
{
    QObject *service = PlatformRegistry::instance().service(channel::haptics);
    if (service && service->metaObject()->indexOfMethod(signature) >= 0)
        QMetaObject::invokeMethod(service, method, Qt::DirectConnection);
}

} // namespace

void Haptics::heavyImpact()
{
    invokeTap("heavyImpact", "heavyImpact()");
}

void Haptics::selectionClick()
{
    invokeTap("selectionClick", "selectionClick()");
}

} // namespace quendra
