#include "shadow_mask.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace quendra {

namespace {

// Width of the constant run kept in the middle of a stretchable axis; patches sample its centre
// so linear filtering never reaches into the caps.
constexpr int kMiddle = 4;

struct AxisLayout
{
    int shapePixels = 0; // the key's shape length on this axis
    QList<std::pair<qreal, qreal>> target; // start, length (item coordinates)
    QList<std::pair<qreal, qreal>> source; // start, length (image pixels)
};

// One axis: box length, spread, offset, corner radius and blur reach, all but the first two in
// device pixels where noted.
AxisLayout layoutAxis(qreal boxLength, qreal spread, qreal offset, int radiusPx, int extentPx, qreal dpr)
{
    AxisLayout axis;
    const qreal shapeLength = boxLength + 2 * spread;
    const qreal start = offset - spread - extentPx / dpr;
    const qreal shapePx = shapeLength * dpr;
    const int cap = radiusPx + 2 * extentPx;
    if (shapePx >= 2.0 * (radiusPx + extentPx) + 1) {
        axis.shapePixels = 2 * (radiusPx + extentPx) + kMiddle;
        const qreal total = (shapePx + 2 * extentPx) / dpr;
        const qreal capLength = cap / dpr;
        axis.target = { { start, capLength }, { start + capLength, total - 2 * capLength },
            { start + total - capLength, capLength } };
        axis.source = { { 0, cap }, { cap + 1, kMiddle - 2 }, { cap + kMiddle, cap } };
    } else {
        axis.shapePixels = std::max(1, int(std::lround(shapePx)));
        const int image = axis.shapePixels + 2 * extentPx;
        axis.target = { { start, image / dpr } };
        axis.source = { { 0, image } };
    }
    return axis;
}

// The parts of patch outside hole, each with the matching part of its source.
void appendOutside(QList<ShadowPatch> &out, const ShadowPatch &patch, const QRectF &hole)
{
    const QRectF cut = patch.target.intersected(hole);
    if (cut.isEmpty()) {
        out.append(patch);
        return;
    }
    const QRectF &t = patch.target;
    const QRectF &s = patch.source;
    auto piece = [&](const QRectF &target) {
        if (target.width() <= 0 || target.height() <= 0)
            return;
        const qreal sx = s.width() / t.width();
        const qreal sy = s.height() / t.height();
        out.append({ target,
            QRectF(s.x() + (target.x() - t.x()) * sx, s.y() + (target.y() - t.y()) * sy, target.width() * sx,
                target.height() * sy) });
    };
    piece(QRectF(t.left(), t.top(), t.width(), cut.top() - t.top()));
    piece(QRectF(t.left(), cut.bottom(), t.width(), t.bottom() - cut.bottom()));
    piece(QRectF(t.left(), cut.top(), cut.left() - t.left(), cut.height()));
    piece(QRectF(cut.right(), cut.top(), t.right() - cut.right(), cut.height()));
}

std::vector<float> gaussianKernel(qreal sigma, int extent)
{
    std::vector<float> kernel(2 * extent + 1);
    double sum = 0;
    for (int i = -extent; i <= extent; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[i + extent] = float(v);
        sum += v;
    }
    for (float &v : kernel)
        v = float(v / sum);
    return kernel;
}

} // namespace

int ShadowMaskKey::extent() const
{
    // Beyond 2.5 sigma the tail of the blurred edge is under 0.7 % of the colour's alpha: for the
    // kit's shadows (alpha at most 45 %) less than one step of 255.
    return sigmaCenti > 0 ? int(std::ceil(2.5 * sigmaCenti / 100.0)) : 0;
}

size_t qHash(const ShadowMaskKey &key, size_t seed)
{
    return qHashMulti(seed, key.shapeWidth, key.shapeHeight, key.radius, key.sigmaCenti, key.rgb);
}

ShadowLayout layoutShadow(const QSizeF &box, qreal cornerRadius, const BoxShadow &shadow, qreal dpr, bool opaqueBox)
{
    ShadowLayout layout;
    const qreal spread = shadow.spreadRadius;
    const QSizeF shape(box.width() + 2 * spread, box.height() + 2 * spread);
    if (shape.width() <= 0 || shape.height() <= 0 || shadow.color.alpha() == 0 || dpr <= 0)
        return layout;

    // Growing a rounded box by the spread grows its corners with it (never below square).
    const qreal radius = std::clamp(cornerRadius + spread, 0.0, std::min(shape.width(), shape.height()) / 2);
    layout.key.radius = int(std::lround(radius * dpr));
    layout.key.sigmaCenti = int(std::lround(shadow.sigma() * dpr * 100));
    layout.key.rgb = shadow.color.rgb() | 0xFF000000;
    layout.opacity = shadow.color.alphaF();
    const int extent = layout.key.extent();

    const AxisLayout x = layoutAxis(box.width(), spread, shadow.offset.x(), layout.key.radius, extent, dpr);
    const AxisLayout y = layoutAxis(box.height(), spread, shadow.offset.y(), layout.key.radius, extent, dpr);
    layout.key.shapeWidth = x.shapePixels;
    layout.key.shapeHeight = y.shapePixels;

    // The largest plain rectangle inside the rounded box, less a pixel for its antialiased edge.
    const qreal boxRadius = std::clamp(cornerRadius, 0.0, std::min(box.width(), box.height()) / 2);
    const qreal inset = boxRadius * (1 - M_SQRT1_2) + 1;
    const QRectF hole = opaqueBox ? QRectF(QPointF(0, 0), box).adjusted(inset, inset, -inset, -inset) : QRectF();

    for (qsizetype row = 0; row < y.target.size(); ++row) {
        for (qsizetype col = 0; col < x.target.size(); ++col) {
            const QRectF target(x.target[col].first, y.target[row].first, x.target[col].second, y.target[row].second);
            if (target.width() <= 0 || target.height() <= 0)
                continue;
            const ShadowPatch patch { target,
                QRectF(x.source[col].first, y.source[row].first, x.source[col].second, y.source[row].second) };
            if (hole.isValid())
                appendOutside(layout.patches, patch, hole);
            else
                layout.patches.append(patch);
        }
    }
    return layout;
}

QImage renderShadowMask(const ShadowMaskKey &key)
{
    const int extent = key.extent();
    const QSize size = key.imageSize();
    if (size.isEmpty())
        return {};

    QImage shape(size, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(extent, extent, key.shapeWidth, key.shapeHeight), key.radius, key.radius);
    }

    const int w = size.width();
    const int h = size.height();
    std::vector<float> a(size_t(w) * h);
    for (int row = 0; row < h; ++row) {
        const uchar *line = shape.constScanLine(row);
        for (int col = 0; col < w; ++col)
            a[size_t(row) * w + col] = line[col] / 255.0f;
    }

    if (extent > 0) {
        // A separable Gaussian cut at the extent: the same cut everywhere keeps the middle run of a
        // stretchable axis exactly constant.
        const std::vector<float> kernel = gaussianKernel(key.sigmaCenti / 100.0, extent);
        std::vector<float> tmp(a.size());
        for (int row = 0; row < h; ++row) {
            const float *src = &a[size_t(row) * w];
            float *dst = &tmp[size_t(row) * w];
            for (int col = 0; col < w; ++col) {
                float sum = 0;
                const int lo = std::max(0, col - extent);
                const int hi = std::min(w - 1, col + extent);
                for (int k = lo; k <= hi; ++k)
                    sum += src[k] * kernel[k - col + extent];
                dst[col] = sum;
            }
        }
        for (int col = 0; col < w; ++col) {
            for (int row = 0; row < h; ++row) {
                float sum = 0;
                const int lo = std::max(0, row - extent);
                const int hi = std::min(h - 1, row + extent);
                for (int k = lo; k <= hi; ++k)
                    sum += tmp[size_t(k) * w + col] * kernel[k - row + extent];
                a[size_t(row) * w + col] = sum;
            }
        }
    }

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const int r = qRed(key.rgb), g = qGreen(key.rgb), b = qBlue(key.rgb);
    for (int row = 0; row < h; ++row) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(row));
        for (int col = 0; col < w; ++col) {
            const int alpha = std::clamp(int(std::lround(a[size_t(row) * w + col] * 255.0f)), 0, 255);
            line[col] = qPremultiply(qRgba(r, g, b, alpha));
        }
    }
    return out;
}

ShadowMaskCache &ShadowMaskCache::instance()
{
    static ShadowMaskCache cache;
    return cache;
}

QImage ShadowMaskCache::image(const ShadowMaskKey &key)
{
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_images.find(key);
        if (it != m_images.end()) {
            it->second = ++m_tick;
            ++m_stats.hits;
            return it->first;
        }
    }
    // Rendered outside the lock: two render threads may both draw a new mask once; harmless.
    QElapsedTimer timer;
    timer.start();
    QImage image = renderShadowMask(key);
    const qint64 micros = timer.nsecsElapsed() / 1000;

    QMutexLocker lock(&m_mutex);
    ++m_stats.misses;
    m_stats.renderMicros += micros;
    if (!m_images.contains(key)) {
        m_stats.bytes += image.sizeInBytes();
        m_images.insert(key, { image, ++m_tick });
        evictLocked();
    }
    return image;
}

void ShadowMaskCache::evictLocked()
{
    // Least recently used first; textures made from an evicted image stay valid.
    while (m_stats.bytes > kMaxBytes && m_images.size() > 1) {
        auto oldest = m_images.begin();
        for (auto it = m_images.begin(); it != m_images.end(); ++it) {
            if (it->second < oldest->second)
                oldest = it;
        }
        m_stats.bytes -= oldest->first.sizeInBytes();
        m_images.erase(oldest);
    }
}

ShadowMaskCache::Stats ShadowMaskCache::stats() const
{
    QMutexLocker lock(&m_mutex);
    Stats s = m_stats;
    s.entries = int(m_images.size());
    return s;
}

void ShadowMaskCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_images.clear();
    m_stats = {};
}

} // namespace quendra
