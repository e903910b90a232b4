/*
 * Builds the one shared registry on first use; clearing it deletes no store.
 */
#include "store_registry.h"

namespace quendra {

StoreRegistry &StoreRegistry::instance()
{
    static StoreRegistry registry;
    return registry;
}

void StoreRegistry::clear()
{
    m_stores.clear();
    m_order.clear();
}

} // namespace quendra
