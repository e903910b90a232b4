#pragma once

#include "box_shadow.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QRectF>
#include <QSizeF>

namespace quendra {

/// Identifies one blurred rounded-rectangle image, in device pixels. A stretchable axis holds a
/// short prototype (caps plus a constant middle) instead of the box's real length, so boxes of
/// any size on that axis share one image.
struct ShadowMaskKey
{
    int shapeWidth = 0;
    int shapeHeight = 0;
    int radius = 0;
    int sigmaCenti = 0; ///< sigma × 100
    QRgb rgb = 0;

    int extent() const; ///< blur reach beyond the shape: ceil(2.5 sigma)
    QSize imageSize() const { return { shapeWidth + 2 * extent(), shapeHeight + 2 * extent() }; }
    bool operator==(const ShadowMaskKey &) const = default;
};

size_t qHash(const ShadowMaskKey &key, size_t seed = 0);

/// Where one piece of a mask image goes, in item coordinates; source in image pixels.
struct ShadowPatch
{
    QRectF target;
    QRectF source;
};

/// How one shadow layer is drawn: the mask, the opacity (the colour's alpha) and up to nine patches.
struct ShadowLayout
{
    ShadowMaskKey key;
    qreal opacity = 0;
    QList<ShadowPatch> patches;

    bool isEmpty() const { return patches.isEmpty(); }
};

/// Lays out a shadow of a box of the given size and corner radius at device pixel ratio dpr. With
/// `opaqueBox` the box drawn on top hides the shadow beneath it, so the pieces under it are left out.
ShadowLayout layoutShadow(
    const QSizeF &box, qreal cornerRadius, const BoxShadow &shadow, qreal dpr, bool opaqueBox = false);

/// Draws the mask: the shape in the key's colour at full alpha, Gaussian-blurred (premultiplied ARGB).
QImage renderShadowMask(const ShadowMaskKey &key);

/// Process-wide cache of rendered masks, shared by all windows and render threads.
class ShadowMaskCache
{
public:
    struct Stats
    {
        int hits = 0;
        int misses = 0;
        qint64 renderMicros = 0;
        int entries = 0;
        qint64 bytes = 0;
    };

    static ShadowMaskCache &instance();
    QImage image(const ShadowMaskKey &key);
    Stats stats() const;
    void clear();

private:
    void evictLocked();

    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    mutable QMutex m_mutex;
    QHash<ShadowMaskKey, std::pair<QImage, quint64>> m_images; // image, last use
    quint64 m_tick = 0;
    Stats m_stats;
};

} // namespace quendra
