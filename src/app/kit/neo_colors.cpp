/*
 * Supplies the fixed colour palette and decides, by relative luminance, whether content on a
 * background is white or near-black. contentColorOn asks isDark, which linearises each sRGB
 * channel and weighs the three together.
 */
#include "neo_colors.h"

#include <QJSEngine>
#include <cmath>

namespace quendra {

namespace {
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

NeoColors &NeoColors::instance()
{
    static NeoColors *colors = new NeoColors;
    return *colors;
}

NeoColors *NeoColors::create(QQmlEngine *, QJSEngine *)
{
    // The engine would otherwise take ownership of the object create returns and delete an
    // instance that C++ callers share.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QList<QColor> NeoColors::palette()
{
    static const QList<QColor> colors = {
        QColor(0xA3AEC2),
        QColor(0xE28C8C),
        QColor(0x4F8FD6),
        QColor(0x78B88A),
        QColor(0xF1C46E),
        QColor(0x9D8BDB),
        QColor(0xE5B279),
        QColor(0x63B9CF),
        QColor(0xD79BB9),
        QColor(0x63B6A8),
    };
    return colors;
}

QVariantList NeoColors::paletteVariant() const
{
    QVariantList list;
    for (const QColor &c : palette())
        list.append(c);
    return list;
}

QString NeoColors::colorText(const QColor &color)
{
    return QString::number(color.rgba());
}

bool NeoColors::isDark(const QColor &color)
{
    const QColor c = color.toRgb();
    const double luminance = 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    // Solved for luminance, the limit is about 0.337: mid grey #808080 has about 0.216, gives
    // 0.071 here and counts as dark.
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

QColor NeoColors::contentColorOn(const QColor &background)
{
    return isDark(background) ? QColor(Qt::white) : QColor(0x0F, 0x17, 0x2A);
}

} // namespace quendra
