#include "haptics.h"

#include "platform/platform_registry.h"

#include <QByteArray>
#include <QMetaObject>

namespace quendra {

void Haptics::heavyImpact()
{
    invoke("heavyImpact");
}

void Haptics::mediumImpact()
{
    invoke("mediumImpact");
}

void Haptics::selectionClick()
{
    invoke("selectionClick");
}

void Haptics::invoke(const char *method)
{
    // Looked up by method name: the haptic interface belongs to the platform layer, and a service
    // without this tap simply gives none.
    QObject *service = PlatformRegistry::instance().service(channel::haptics);
    const QByteArray signature = QByteArray(method) + "()";
    if (service && service->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(service, method, Qt::DirectConnection);
}

} // namespace quendra
