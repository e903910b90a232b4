/*
 * Builds the shadow recipes and converts shadow lists to and from the map form QML uses.
 * regularShadows derives two layers from one colour, and elevationShadows interpolates three black
 * layers from a table. toVariant and fromVariant must agree on the five map keys for a list to
 * survive the round trip.
 */
#include "neo_shadows.h"

#include <QJSEngine>
#include <QVariantMap>
#include <array>

using namespace Qt::StringLiterals;

namespace quendra {

NeoShadows &NeoShadows::instance()
{
    static NeoShadows *shadows = new NeoShadows;
    return *shadows;
}

NeoShadows *NeoShadows::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting the instance, which C++ code reaches through instance()
    // as well.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QList<BoxShadow> NeoShadows::regularShadows(const QColor &color)
{
    // The default colour has alpha 18, so its tight layer at 115 is the stronger one; even a fully
    // transparent colour yields a visible tight layer.
    QColor tight = color;
    tight.setAlpha(115); // 45 %, whatever the given alpha
    return { BoxShadow { color, QPointF(0, 8), 22, -14 }, BoxShadow { tight, QPointF(0, 2), 6, -2 } };
}

QList<BoxShadow> NeoShadows::elevationShadows(qreal elevation)
{
    // Key, penumbra and ambient shadows at the usual elevation steps; between steps the numbers
    // are interpolated so any elevation gets a matching look.
    struct Step
    {
        qreal elevation;
        std::array<qreal, 9> v; // per layer: offset y, blur, spread
    };
    static constexpr std::array<Step, 7> steps { {
        { 1, { 2, 1, -1, 1, 1, 0, 1, 3, 0 } },
        { 2, { 3, 1, -2, 2, 2, 0, 1, 5, 0 } },
        { 4, { 2, 4, -1, 4, 5, 0, 1, 10, 0 } },
        { 8, { 5, 5, -3, 8, 10, 1, 3, 14, 2 } },
        { 12, { 7, 8, -4, 12, 17, 2, 5, 22, 4 } },
        { 16, { 8, 10, -5, 16, 24, 2, 6, 30, 5 } },
        { 24, { 11, 15, -7, 24, 38, 3, 9, 46, 8 } },
    } };
    if (elevation <= 0)
        return {};
    const Step *lo = &steps.front();
    const Step *hi = &steps.front();
    // Finds the neighbouring steps, relying on the table's ascending order. Elevation 6 stops with
    // lo at 4 and hi at 8; below 1 both stay on the first step, and above 24 both end on the last.
    for (const Step &step : steps) {
        hi = &step;
        if (step.elevation >= elevation)
            break;
        lo = &step;
    }
    // Equal steps would divide by zero, so that step is taken as it is. For elevation 6, t is 0.5
    // and the first layer gets offset 3.5, blur 4.5 and spread -2.
    const qreal t = hi->elevation == lo->elevation
        ? 1.0
        : std::clamp((elevation - lo->elevation) / (hi->elevation - lo->elevation), 0.0, 1.0);
    auto at = [&](int i) { return lo->v[i] + (hi->v[i] - lo->v[i]) * t; };
    return {
        BoxShadow { QColor(0, 0, 0, 0x33), QPointF(0, at(0)), at(1), at(2) },
        BoxShadow { QColor(0, 0, 0, 0x24), QPointF(0, at(3)), at(4), at(5) },
        BoxShadow { QColor(0, 0, 0, 0x1F), QPointF(0, at(6)), at(7), at(8) },
    };
}

QVariantList NeoShadows::toVariant(const QList<BoxShadow> &shadows)
{
    QVariantList list;
    for (const BoxShadow &s : shadows) {
        list.append(QVariantMap { { u"color"_s, s.color }, { u"offsetX"_s, s.offset.x() },
            { u"offsetY"_s, s.offset.y() }, { u"blur"_s, s.blurRadius }, { u"spread"_s, s.spreadRadius } });
    }
    return list;
}

QList<BoxShadow> NeoShadows::fromVariant(const QVariantList &list)
{
    QList<BoxShadow> shadows;
    for (const QVariant &entry : list) {
        // QML hands JS objects over as maps, or as QJSValue when the list was built in JS.
        const QVariantMap map = entry.toMap();
        if (map.isEmpty())
            continue;
        BoxShadow s;
        s.color = map.value(u"color"_s).value<QColor>();
        s.offset = QPointF(map.value(u"offsetX"_s).toReal(), map.value(u"offsetY"_s).toReal());
        // A negative blur becomes 0, while spread keeps its sign because the recipes shrink
        // shadows with negative values.
        s.blurRadius = std::max<qreal>(0, map.value(u"blur"_s).toReal());
        s.spreadRadius = map.value(u"spread"_s).toReal();
        shadows.append(s);
    }
    return shadows;
}

} // namespace quendra
