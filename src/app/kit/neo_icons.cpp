/*
 * Hands the icon names that IconLibrary knows on to QML.
 */
#include "neo_icons.h"

#include "icon_library.h"

namespace quendra {

QStringList NeoIcons::names() const
{
    return IconLibrary::names();
}

} // namespace quendra
