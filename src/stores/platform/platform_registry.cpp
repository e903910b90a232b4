/*
 * Stores the platform services by name, without owning them, plus the order of first registration.
 */
#include "platform_registry.h"

namespace quendra {

PlatformRegistry &PlatformRegistry::instance()
{
    static PlatformRegistry registry;
    return registry;
}

void PlatformRegistry::registerService(const QString &name, QObject *service)
{
    // Replacing a service keeps its place, so no name is listed twice.
    if (!m_services.contains(name))
        m_order.append(name);
    m_services.insert(name, service);
}

QObject *PlatformRegistry::service(const QString &name) const
{
    return m_services.value(name);
}

void PlatformRegistry::clear()
{
    m_services.clear();
    m_order.clear();
}

} // namespace quendra
