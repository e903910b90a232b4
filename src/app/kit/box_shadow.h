#pragma once

#include <QColor>
#include <QPointF>

namespace quendra {

/// One soft shadow under a box: the box's shape grown by the spread, moved by the offset and
/// blurred. The blur radius converts to a Gaussian sigma the usual way (radius × 0.57735 + 0.5).
struct BoxShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;

    qreal sigma() const { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    bool operator==(const BoxShadow &) const = default;
};

} // namespace quendra
