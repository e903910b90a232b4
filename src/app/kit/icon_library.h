#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QStringList>

namespace quendra {

/// The kit's icons, drawn in code on a 24 × 24 grid as fill paths (strokes already widened).
/// Add an icon by adding an entry to the kIcons table in icon_library.cpp.
namespace IconLibrary {

/// The path of the named icon, empty for an unknown name.
QPainterPath path(const QString &name);
QStringList names();
/// The icon at pixels × pixels in colour (premultiplied ARGB).
QImage render(const QString &name, int pixels, const QColor &color);

} // namespace IconLibrary

} // namespace quendra
