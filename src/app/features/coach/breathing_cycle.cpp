/*
 * Turns a moment of the breathing cycle into a stage, the seconds left in it and a circle scale.
 * at() walks the table from stages() and eases between the two scales of the stage it finds.
 */
#include "breathing_cycle.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::breathing {

namespace {

/// The usual ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
double easeInOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

} // namespace

const QList<Stage> &stages()
{
    // The seconds must add up to cycleMs (5 + 4 + 5 + 2 = 16). Each stage starts at the scale
    // where the one before ends, and the last ends where the first starts, so the circle never
    // jumps.
    static const QList<Stage> table {
        { u"吸气"_s, 5, 0.5, 1.0 },
        { u"屏息"_s, 4, 1.0, 1.0 },
        { u"呼气"_s, 5, 1.0, 0.5 },
        { u"屏息"_s, 2, 0.5, 0.5 },
    };
    return table;
}

Position at(qint64 msIntoCycle)
{
    const QList<Stage> &table = stages();
    const qint64 elapsed = std::clamp<qint64>(msIntoCycle, 0, cycleMs - 1);
    qint64 stageStart = 0;
    for (int i = 0; i < table.size(); ++i) {
        const qint64 stageEnd = stageStart + table.at(i).seconds * 1000;
        if (stageEnd > elapsed) {
            const Stage &stage = table.at(i);
            const double t = double(elapsed - stageStart) / double(stageEnd - stageStart);
            return { i, int((stageEnd - elapsed + 999) / 1000),
                stage.fromScale + (stage.toScale - stage.fromScale) * easeInOut(t) };
        }
        stageStart = stageEnd;
    }
    return {};
}

QColor colorForStage(const QString &name)
{
    if (name == u"吸气"_s)
        return QColor::fromRgba(0xFF78B88A);
    if (name == u"屏息"_s)
        return QColor::fromRgba(0xFFE5B279);
    if (name == u"呼气"_s)
        return QColor::fromRgba(0xFF4F8FD6);
    return QColor::fromRgba(0xFF9E9E9E);
}

} // namespace quendra::breathing
