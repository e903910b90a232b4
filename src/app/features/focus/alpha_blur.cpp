/*
 * Blurs a one-channel image with two one-dimensional Gaussian passes: pixels are copied to a float
 * buffer, blurred along rows into a second buffer and along columns back into the first, and
 * rounded to bytes only at the end.
 */
#include "alpha_blur.h"

#include <QList>
#include <cmath>

namespace quendra {

namespace {

QList<float> gaussianKernel(qreal sigma)
{
    // Sigma 2 gives reach 6 and 13 weights, the centre at index 6.
    const int reach = int(std::ceil(3 * sigma));
    QList<float> kernel(2 * reach + 1);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const float w = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[i + reach] = w;
        sum += w;
    }
    // Weights that total 1 keep an even area away from the edges at its value.
    for (float &w : kernel)
        w /= sum;
    return kernel;
}

/// One pass along rows (or columns) from src into dst; outside the image counts as transparent.
void blurPass(const float *src, float *dst, int width, int height, const QList<float> &kernel, bool horizontal)
{
    const int reach = int(kernel.size() / 2);
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // In the column pass, width 10 puts element 2 of column 3 at 3 + 2 * 10 = 23.
    const int step = horizontal ? 1 : width;
    for (int line = 0; line < lines; ++line) {
        const int base = horizontal ? line * width : line;
        for (int i = 0; i < length; ++i) {
            // Weights beyond the ends are dropped without rescaling the rest, which makes edges
            // fade.
            const int from = std::max(0, i - reach);
            const int to = std::min(length - 1, i + reach);
            float acc = 0;
            for (int j = from; j <= to; ++j)
                acc += src[base + j * step] * kernel[j - i + reach];
            dst[base + i * step] = acc;
        }
    }
}

} // namespace

void blurAlpha(QImage &image, qreal sigma)
{
    if (sigma <= 0 || image.isNull() || image.format() != QImage::Format_Alpha8)
        return;
    const int w = image.width();
    const int h = image.height();
    QList<float> a(qsizetype(w) * h);
    QList<float> b(qsizetype(w) * h);
    for (int y = 0; y < h; ++y) {
        // Image rows may be padded, whereas the float buffers are packed.
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[y * w + x] = row[x];
    }
    const QList<float> kernel = gaussianKernel(sigma);
    blurPass(a.constData(), b.data(), w, h, kernel, true);
    blurPass(b.constData(), a.data(), w, h, kernel, false);
    for (int y = 0; y < h; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = uchar(std::clamp(std::lround(a[y * w + x]), 0L, 255L));
    }
}

} // namespace quendra
