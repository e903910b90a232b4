#pragma once

#include <QImage>

namespace quendra {

/// Gaussian blur of an Alpha8 image in place (separable, kernel reach 3 sigma, edges clamped to
/// transparent). Our own so glows render under every scene-graph backend, software included.
void blurAlpha(QImage &image, qreal sigma);

} // namespace quendra
