/*
 * Draws named icons as vector fill paths on a 24-unit grid and turns them into images of a
 * requested size. Small helpers build outlines, widen them and combine them by union or
 * subtraction; the table pairs a name with a function that calls them. path() finds and draws an
 * icon on first request, then answers from a cache shared between threads under a mutex. render()
 * takes its path from there and scales it to pixels.
 */
#include "icon_library.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace quendra::IconLibrary {

namespace {

using Points = std::initializer_list<QPointF>;

// Closing adds the edge back to the first point, so a later stroke joins that corner instead of
// putting two round caps there. An empty list gives an empty path.
QPainterPath polyline(Points points, bool closed = false)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    if (closed)
        p.closeSubpath();
    return p;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// Widens an outline into a fill path with round ends and corners.
QPainterPath stroke(const QPainterPath &path, qreal width = 2)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The widened outline can overlap itself; simplified() turns it into edges that don't cross,
    // ready for the unions and subtractions that follow.
    return stroker.createStroke(path).simplified();
}

// The width lies half on either side and the round caps lengthen the ends by the same half: from x
// 5 to 19 at width 2.2, the bar covers 3.9 to 20.1.
QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width = 2)
{
    return stroke(polyline({ { x1, y1 }, { x2, y2 } }), width);
}

// The radius is that of the stroke's middle. ring(12, 12, 9) covers radii 8 to 10, so its outer
// edge matches the disc circle(12, 12, 10) of the filled icons.
QPainterPath ring(qreal cx, qreal cy, qreal r, qreal width = 2)
{
    return stroke(circle(cx, cy, r), width);
}

// A filled shape with softened corners.
QPainterPath soft(const QPainterPath &shape, qreal rounding = 1.2)
{
    // Adding the stroke also enlarges the shape by half the rounding, 0.6 units by default. Allow
    // for that when placing neighbours.
    return shape.united(stroke(shape, rounding));
}

// A real union is needed here: merely appending the parts to one path would leave holes where they
// overlap, under the path's default odd-even fill.
QPainterPath join(std::initializer_list<QPainterPath> parts)
{
    QPainterPath p;
    for (const QPainterPath &part : parts)
        p = p.united(part);
    return p;
}

// The scale applies first, about the grid's origin, and the offset is added unscaled: (4, 20)
// moved by 11.5, 11.5 at scale 0.5 lands on (13.5, 21.5). Strokes are already fills at this point,
// so their width shrinks too.
QPainterPath moved(const QPainterPath &path, qreal dx, qreal dy, qreal scale = 1)
{
    QTransform t;
    t.translate(dx, dy);
    t.scale(scale, scale);
    return t.map(path);
}

// Turns about the grid's centre by shifting it to the origin and back. With y pointing down,
// positive angles go clockwise: at 90 degrees the point (19, 12) moves to (12, 19), so a right
// arrow points down.
QPainterPath rotated(const QPainterPath &path, qreal degrees)
{
    QTransform t;
    t.translate(12, 12);
    t.rotate(degrees);
    t.translate(-12, -12);
    return t.map(path);
}

// Angles start at three o'clock and grow counter-clockwise, the opposite direction to rotated().
QPainterPath arc(qreal cx, qreal cy, qreal r, qreal startDeg, qreal sweepDeg)
{
    QPainterPath p;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    // Without this move, arcTo() would first draw a straight line from the path's current position
    // to the start of the arc.
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, sweepDeg);
    return p;
}

// Its up, down and left variants in the table are rotations of this path, so a change here reaches
// them too.
QPainterPath chevronRight()
{
    return stroke(polyline({ { 9, 5.5 }, { 15.5, 12 }, { 9, 18.5 } }), 2.2);
}
QPainterPath arrowRight()
{
    // The shaft ends exactly at the head's tip, (19, 12), so their round ends merge.
    return join({ line(4.5, 12, 19, 12, 2.2), stroke(polyline({ { 13, 6 }, { 19, 12 }, { 13, 18 } }), 2.2) });
}
QPainterPath checkMark()
{
    return stroke(polyline({ { 5, 12.5 }, { 9.8, 17.2 }, { 19, 7.4 } }), 2.4);
}
// Used in two ways: joined to a ring for the outlined icon and cut out of a disc for the filled
// one. The marks must therefore stay inside the ring's inner radius of 8. The same holds for
// errorMarks() and smallCheck().
QPainterPath infoMarks()
{
    return join({ line(12, 11, 12, 16.5), circle(12, 7.6, 1.3) });
}
QPainterPath errorMarks()
{
    return join({ line(12, 7.4, 12, 12.8), circle(12, 16.4, 1.3) });
}
QPainterPath smallCheck()
{
    return stroke(polyline({ { 7.6, 12.4 }, { 10.6, 15.4 }, { 16.6, 9.4 } }), 2.2);
}

QPainterPath person()
{
    // The shoulders stay an open curve, so the figure has no line along the bottom.
    QPainterPath shoulders;
    shoulders.moveTo(5, 20);
    shoulders.cubicTo(5, 16.2, 8.2, 14.2, 12, 14.2);
    shoulders.cubicTo(15.8, 14.2, 19, 16.2, 19, 20);
    return join({ ring(12, 8, 3.7), stroke(shoulders) });
}

QPainterPath lock()
{
    QPainterPath shackle;
    shackle.moveTo(8, 10.5);
    shackle.lineTo(8, 7.5);
    // A negative sweep runs clockwise: from the left leg's top at (8, 7.5), over (12, 3.5), to
    // (16, 7.5), where the right leg continues without a gap.
    shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    return join({ stroke(roundRect(5, 10.5, 14, 10, 2.5)), stroke(shackle), circle(12, 15.5, 1.5) });
}

QPainterPath document()
{
    // The first outline cuts the top right corner diagonally; the second stroke adds the folded
    // flap from the same two points, (14, 3) and (19, 8).
    return join({ stroke(polyline({ { 6, 3 }, { 14, 3 }, { 19, 8 }, { 19, 21 }, { 6, 21 } }, true)),
        stroke(polyline({ { 14, 3 }, { 14, 8 }, { 19, 8 } })), line(9, 12.5, 16, 12.5), line(9, 16.5, 14, 16.5) });
}

QPainterPath pencil()
{
    return join({ stroke(polyline({ { 4, 20 }, { 4.6, 16 }, { 15.5, 5.1 }, { 18.9, 8.5 }, { 8, 19.4 } }, true)),
        line(13.3, 7.3, 16.7, 10.7) });
}

QPainterPath fourPointStar(qreal cx, qreal cy, qreal r)
{
    // Both control points of a side sit at the same spot near the centre, which pulls the side
    // inward and leaves sharp tips. With r = 8 that spot is 1.44 units from the centre on both
    // axes.
    const qreal k = r * 0.18;
    QPainterPath p;
    p.moveTo(cx, cy - r);
    p.cubicTo(cx + k, cy - k, cx + k, cy - k, cx + r, cy);
    p.cubicTo(cx + k, cy + k, cx + k, cy + k, cx, cy + r);
    p.cubicTo(cx - k, cy + k, cx - k, cy + k, cx - r, cy);
    p.cubicTo(cx - k, cy - k, cx - k, cy - k, cx, cy - r);
    return p;
}

QPainterPath star()
{
    QPainterPath p;
    // Ten corners, 36 degrees apart from the top, alternate between outer radius 9.6 and inner
    // radius 4.1. The first is (12, 3), the second about (14.4, 9.3).
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? 4.1 : 9.6;
        const qreal a = (-90 + i * 36) * M_PI / 180.0;
        // The centre lies 0.6 below the grid's middle because the lower tips reach less far than
        // the top one: the star spans about 3 to 20.4 vertically.
        const QPointF pt(12 + r * std::cos(a), 12.6 + r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath gear()
{
    QPainterPath teeth = circle(12, 12, 6.8);
    for (int i = 0; i < 8; ++i) {
        // The tooth runs from y 2.2 to 7.2 while the disc starts at 5.2, so they overlap by 2
        // units and unite without a gap. It is centred on x = 12, which keeps the eight copies, 45
        // degrees apart, evenly placed.
        QPainterPath tooth = roundRect(10.2, 2.2, 3.6, 5, 0.8);
        teeth = teeth.united(rotated(tooth, i * 45));
    }
    return teeth.subtracted(circle(12, 12, 2.9));
}

QPainterPath speaker()
{
    // The shape stays left of about x = 13.6, leaving the right side for the sound waves or the
    // cross.
    return soft(polyline({ { 4, 9.5 }, { 8, 9.5 }, { 13, 5 }, { 13, 19 }, { 8, 14.5 }, { 4, 14.5 } }, true));
}

QPainterPath calendar()
{
    // The two short lines stick out above the frame's top edge at 5.5. The area below the rule at
    // 10.2 stays free for the day marks that other icons add.
    return join(
        { stroke(roundRect(4, 5.5, 16, 15, 2.5)), line(4, 10.2, 20, 10.2), line(8, 3.5, 8, 7), line(16, 3.5, 16, 7) });
}

// Every icon, once: its name and how it is drawn. names() lists them in this order.
const std::pair<QStringView, QPainterPath (*)()> kIcons[] = {
    { u"info-outline",
        [] {
            return join({ ring(12, 12, 9), infoMarks() });
        } },
    { u"info", [] { return circle(12, 12, 10).subtracted(infoMarks()); } },
    { u"check-circle", [] { return circle(12, 12, 10).subtracted(smallCheck()); } },
    { u"check-circle-outline",
        [] {
            return join({ ring(12, 12, 9), smallCheck() });
        } },
    { u"error-outline",
        [] {
            return join({ ring(12, 12, 9), errorMarks() });
        } },
    { u"error", [] { return circle(12, 12, 10).subtracted(errorMarks()); } },
    { u"help-outline",
        [] {
            // The second curve starts where the first ends, so the hook is one continuous stroke;
            // the dot is a separate circle below it.
            QPainterPath q;
            q.moveTo(9.4, 9.6);
            q.cubicTo(9.4, 6.2, 14.6, 6.2, 14.6, 9.4);
            q.cubicTo(14.6, 11.4, 12, 11.6, 12, 13.8);
            return join({ ring(12, 12, 9), stroke(q), circle(12, 16.9, 1.25) });
        } },
    { u"question-mark",
        [] {
            // A larger and heavier hook than the one inside the ring, since it has the grid to
            // itself.
            QPainterPath q;
            q.moveTo(7.2, 8.2);
            q.cubicTo(7.2, 2.4, 16.8, 2.4, 16.8, 8.2);
            q.cubicTo(16.8, 11.6, 12, 11.9, 12, 15.6);
            return join({ stroke(q, 2.8), circle(12, 20.2, 1.7) });
        } },
    { u"close",
        [] {
            return join({ line(6.5, 6.5, 17.5, 17.5, 2.2), line(17.5, 6.5, 6.5, 17.5, 2.2) });
        } },
    { u"check", [] { return checkMark(); } },
    { u"plus",
        [] {
            return join({ line(12, 5, 12, 19, 2.2), line(5, 12, 19, 12, 2.2) });
        } },
    { u"minus", [] { return line(5, 12, 19, 12, 2.2); } },
    { u"rocket",
        [] {
            // The hull mirrors about x = 12: its lower corners are 16.3 and 24 - 16.3 = 7.7. Keep
            // such pairs in step when changing a coordinate.
            QPainterPath body;
            body.moveTo(12, 2.4);
            body.cubicTo(15.8, 5, 17, 9.2, 16.3, 15.2);
            body.lineTo(7.7, 15.2);
            body.cubicTo(7, 9.2, 8.2, 5, 12, 2.4);
            body.closeSubpath();
            const QPainterPath fins
                = join({ soft(polyline({ { 8, 10.6 }, { 4.6, 14.4 }, { 4.6, 18.2 }, { 8.4, 15.9 } }, true)),
                    soft(polyline({ { 16, 10.6 }, { 19.4, 14.4 }, { 19.4, 18.2 }, { 15.6, 15.9 } }, true)) });
            // Softening lifts the flame's top to 16.2 and lowers the hull's bottom to 15.8, which
            // leaves a gap of 0.4 between them.
            const QPainterPath flame = soft(polyline({ { 10, 16.9 }, { 14, 16.9 }, { 12, 21.8 } }, true), 1.4);
            return join({ soft(body).subtracted(circle(12, 9.3, 1.9)), fins, flame });
        } },
    { u"bolt",
        [] {
            return soft(polyline(
                { { 13.5, 2 }, { 4.5, 13.6 }, { 11, 13.6 }, { 10.2, 22 }, { 19.5, 10.2 }, { 12.8, 10.2 } }, true));
        } },
    { u"person", [] { return person(); } },
    { u"person-add",
        [] {
            // Shifting the figure 2.5 left puts the head's right edge at 14.2, clear of the plus,
            // whose left end reaches 15.55 with its cap.
            return join({ moved(person(), -2.5, 0), line(19.5, 7, 19.5, 13, 1.9), line(16.5, 10, 22.5, 10, 1.9) });
        } },
    { u"lock", [] { return lock(); } },
    { u"lock-clock",
        [] {
            // The cut-out is larger than the clock that goes into it: radius 6.2 against an outer
            // edge of 4.6 + 0.85 = 5.45. The remaining 0.75 separates the two, and the cut has to
            // come before the join or it would remove the clock as well.
            const QPainterPath base = moved(lock(), -1.5, -1.5, 0.92).subtracted(circle(17.5, 17.5, 6.2));
            return join({ base, ring(17.5, 17.5, 4.6, 1.7),
                stroke(polyline({ { 17.5, 15.2 }, { 17.5, 17.7 }, { 19.2, 18.8 } }), 1.6) });
        } },
    { u"arrow-back", [] { return rotated(arrowRight(), 180); } },
    { u"arrow-forward", [] { return arrowRight(); } },
    { u"arrow-upward", [] { return rotated(arrowRight(), -90); } },
    { u"arrow-downward", [] { return rotated(arrowRight(), 90); } },
    { u"chevron-right", [] { return chevronRight(); } },
    { u"chevron-left", [] { return rotated(chevronRight(), 180); } },
    { u"expand-more", [] { return rotated(chevronRight(), 90); } },
    { u"expand-less", [] { return rotated(chevronRight(), -90); } },
    { u"more-vert",
        [] {
            return join({ circle(12, 5.5, 1.9), circle(12, 12, 1.9), circle(12, 18.5, 1.9) });
        } },
    { u"more-horiz",
        [] {
            return join({ circle(5.5, 12, 1.9), circle(12, 12, 1.9), circle(18.5, 12, 1.9) });
        } },
    { u"search",
        [] {
            return join({ ring(10.5, 10.5, 6.2), line(15.3, 15.3, 20, 20, 2.2) });
        } },
    { u"undo",
        [] {
            QPainterPath p;
            p.moveTo(5, 9.5);
            p.lineTo(14.5, 9.5);
            // The arc's box has its centre at (14.5, 15) and radius 5.5, so the half turn goes
            // clockwise from the end of the top line to (14.5, 20.5), where the bottom line
            // begins.
            p.arcTo(QRectF(9, 9.5, 11, 11), 90, -180);
            p.lineTo(8, 20.5);
            return join({ stroke(p), stroke(polyline({ { 9, 5 }, { 4.5, 9.5 }, { 9, 14 } })) });
        } },
    { u"refresh",
        [] {
            const QPainterPath head = stroke(polyline({ { 15.2, 3.6 }, { 18.6, 6.3 }, { 15.4, 9.3 } }));
            // The arc runs counter-clockwise from 50 to 340 degrees and leaves a 70-degree opening
            // on the right. The arrow head sits by its 50-degree end, near (16.5, 6.6).
            return join({ stroke(arc(12, 12, 7, 50, 290)), head });
        } },
    { u"clock",
        [] {
            return join({ ring(12, 12, 9), stroke(polyline({ { 12, 7 }, { 12, 12 }, { 15.5, 14 } })) });
        } },
    { u"timer",
        [] {
            // The face is centred at 13.5 rather than 12 to make room for the button above: the
            // ring's top edge is at 5 and the button's lower edge at 4.
            return join(
                { ring(12, 13.5, 7.5), line(12, 13.5, 12, 9.5), line(9.5, 3, 14.5, 3), line(18.2, 6.8, 19.6, 5.4) });
        } },
    { u"edit", [] { return pencil(); } },
    { u"save",
        [] {
            // Same coordinates as the "download" icon, written out separately, so a change to one
            // doesn't reach the other.
            return join({ stroke(polyline({ { 4, 14 }, { 4, 19.5 }, { 20, 19.5 }, { 20, 14 } })), line(12, 4, 12, 14.5),
                stroke(polyline({ { 8, 10.5 }, { 12, 14.5 }, { 16, 10.5 } })) });
        } },
    { u"delete-outline",
        [] {
            // The sides taper by one unit towards the bottom, from 6 to 7 on the left and from 18
            // to 17 on the right.
            return join(
                { line(4, 6.5, 20, 6.5), stroke(polyline({ { 9, 6.5 }, { 9.6, 3.8 }, { 14.4, 3.8 }, { 15, 6.5 } })),
                    stroke(polyline({ { 6, 6.5 }, { 7, 20.2 }, { 17, 20.2 }, { 18, 6.5 } })), line(10, 10, 10, 16.5),
                    line(14, 10, 14, 16.5) });
        } },
    { u"trophy",
        [] {
            QPainterPath cup;
            cup.moveTo(7, 3.5);
            cup.lineTo(17, 3.5);
            cup.lineTo(17, 9.5);
            // Clockwise from the right side, through the bottom, to (7, 9.5); closing the path
            // then draws the left side.
            cup.arcTo(QRectF(7, 4.5, 10, 10), 0, -180);
            cup.closeSubpath();
            // The handles are mirrored half circles: both start at the top, and the sign of the
            // sweep sends one round the left and the other round the right.
            return join({ soft(cup), stroke(arc(6.5, 7.8, 3, 90, 180), 1.8), stroke(arc(17.5, 7.8, 3, 90, -180), 1.8),
                roundRect(10.8, 14, 2.4, 4.5, 0.5), roundRect(7.5, 18.3, 9, 2.6, 1) });
        } },
    { u"grid",
        [] {
            return join({ stroke(roundRect(3.5, 3.5, 7, 7, 1.8)), stroke(roundRect(13.5, 3.5, 7, 7, 1.8)),
                stroke(roundRect(3.5, 13.5, 7, 7, 1.8)), stroke(roundRect(13.5, 13.5, 7, 7, 1.8)) });
        } },
    { u"home",
        [] {
            // The door's posts end on the floor line at y = 20, so their strokes merge with it.
            return join({ stroke(polyline({ { 3.5, 11 }, { 12, 3.8 }, { 20.5, 11 } })),
                stroke(polyline({ { 6, 9.5 }, { 6, 20 }, { 18, 20 }, { 18, 9.5 } })),
                stroke(polyline({ { 10, 20 }, { 10, 14.5 }, { 14, 14.5 }, { 14, 20 } })) });
        } },
    { u"list",
        [] {
            return join({ line(9.5, 6.5, 20, 6.5), line(9.5, 12, 20, 12), line(9.5, 17.5, 20, 17.5),
                circle(5, 6.5, 1.5), circle(5, 12, 1.5), circle(5, 17.5, 1.5) });
        } },
    { u"gift",
        [] {
            // The bow's loops mirror about x = 12 and share their starting point with the ribbon's
            // top.
            QPainterPath left;
            left.moveTo(12, 7.5);
            left.cubicTo(10.5, 2.5, 5.5, 3.8, 8.4, 7.5);
            QPainterPath right;
            right.moveTo(12, 7.5);
            right.cubicTo(13.5, 2.5, 18.5, 3.8, 15.6, 7.5);
            return join({ stroke(roundRect(5, 11, 14, 9.5, 1.5)), stroke(roundRect(3.5, 7.5, 17, 3.5, 1)),
                line(12, 7.5, 12, 20.5), stroke(left, 1.8), stroke(right, 1.8) });
        } },
    { u"gift-card",
        [] {
            // A card with a ribbon off-centre and its bow on the top edge.
            QPainterPath left;
            // The loops mirror about the ribbon at x = 8.5, so matching x values add up to 17,
            // such as 6.4 and 10.6.
            left.moveTo(8.5, 7);
            left.cubicTo(6.4, 2.6, 2.6, 5.4, 6, 7);
            QPainterPath right;
            right.moveTo(8.5, 7);
            right.cubicTo(10.6, 2.6, 14.4, 5.4, 11, 7);
            return join({ stroke(roundRect(3, 7, 18, 13, 2.2)), line(3, 12.5, 21, 12.5, 1.8),
                line(8.5, 7, 8.5, 20, 1.8), stroke(left, 1.6), stroke(right, 1.6) });
        } },
    { u"settings", [] { return gear(); } },
    { u"calendar", &calendar },
    { u"calendar-day",
        [] {
            return join({ calendar(), roundRect(7.5, 13, 4.5, 4.5, 1) });
        } },
    { u"medical-case",
        [] {
            // A filled case with its handle, the cross cut out of it.
            const QPainterPath cross
                = join({ roundRect(10.8, 9.6, 2.4, 8.4, 0.6), roundRect(7.8, 12.6, 8.4, 2.4, 0.6) });
            // The cross is taken out of the case body before the handle is joined. Its two bars
            // share the centre (12, 13.8).
            return join(
                { roundRect(3, 7, 18, 13.5, 2.5).subtracted(cross), stroke(roundRect(8.5, 3.8, 7, 5, 1.5), 1.8) });
        } },
    { u"calendar-month",
        [] {
            return join({ calendar(), circle(8, 13.6, 1.1), circle(12, 13.6, 1.1), circle(16, 13.6, 1.1),
                circle(8, 17.2, 1.1), circle(12, 17.2, 1.1), circle(16, 17.2, 1.1) });
        } },
    { u"view-day",
        [] {
            return join({ line(4, 4.5, 20, 4.5), stroke(roundRect(4, 8.5, 16, 7, 1.8)), line(4, 19.5, 20, 19.5) });
        } },
    { u"pool",
        [] {
            QPainterPath waves;
            // Two rows of three waves, 6 units long, run from x = 3 to 21. The moveTo() starts a
            // new subpath for a row, so no line connects it to the one above.
            for (const qreal y : { 15.0, 19.5 }) {
                waves.moveTo(3, y);
                for (int i = 0; i < 3; ++i)
                    waves.cubicTo(4.5 + i * 6, y - 2, 6 + i * 6, y + 2, 9 + i * 6, y);
            }
            return join({ stroke(waves, 1.9), line(9, 4, 9, 12), line(15, 4, 15, 12), line(9, 7, 15, 7),
                line(9, 10.5, 15, 10.5) });
        } },
    { u"download",
        [] {
            return join({ stroke(polyline({ { 4, 14 }, { 4, 19.5 }, { 20, 19.5 }, { 20, 14 } })), line(12, 4, 12, 14.5),
                stroke(polyline({ { 8, 10.5 }, { 12, 14.5 }, { 16, 10.5 } })) });
        } },
    { u"star", [] { return soft(star()); } },
    { u"star-outline", [] { return stroke(star(), 1.8); } },
    { u"play",
        [] {
            return soft(polyline({ { 8, 5 }, { 19, 12 }, { 8, 19 } }, true), 2);
        } },
    { u"pause",
        [] {
            return join({ roundRect(6.5, 5, 3.8, 14, 1.2), roundRect(13.7, 5, 3.8, 14, 1.2) });
        } },
    { u"document", [] { return document(); } },
    { u"note-edit",
        [] {
            // The round bite in the page makes room for the pencil. At half scale the pencil's
            // strokes are 1 unit wide instead of 2.
            return join(
                { moved(document(), -2, 0).subtracted(circle(17.5, 17.5, 5.5)), moved(pencil(), 11.5, 11.5, 0.5) });
        } },
    { u"lightbulb",
        [] {
            QPainterPath bulb;
            bulb.moveTo(9.2, 16.5);
            bulb.cubicTo(9.2, 14, 6, 12.8, 6, 9);
            // The dome is a clockwise half circle of radius 6 from (6, 9) over the top to (18, 9),
            // where the mirrored right side takes over.
            bulb.arcTo(QRectF(6, 3, 12, 12), 180, -180);
            bulb.cubicTo(18, 12.8, 14.8, 14, 14.8, 16.5);
            bulb.closeSubpath();
            return join({ stroke(bulb), line(9.5, 19.5, 14.5, 19.5), line(10.5, 22, 13.5, 22) });
        } },
    { u"sparkle",
        [] {
            return join({ fourPointStar(10, 13.5, 8), fourPointStar(18.5, 5.5, 3.5) });
        } },
    { u"inbox",
        [] {
            return join({ stroke(roundRect(4, 4.5, 16, 15, 2.5)),
                stroke(polyline(
                    { { 4, 13.5 }, { 8.5, 13.5 }, { 9.8, 16 }, { 14.2, 16 }, { 15.5, 13.5 }, { 20, 13.5 } })) });
        } },
    { u"layers",
        [] {
            // The upper sheet is a closed diamond; the two below are open strokes showing just
            // their front edges, as if the rest were covered.
            return join({ stroke(polyline({ { 12, 3.5 }, { 20.5, 8.5 }, { 12, 13.5 }, { 3.5, 8.5 } }, true)),
                stroke(polyline({ { 3.5, 12.8 }, { 12, 17.8 }, { 20.5, 12.8 } })),
                stroke(polyline({ { 3.5, 16.5 }, { 12, 21.3 }, { 20.5, 16.5 } })) });
        } },
    { u"coin",
        [] {
            return join({ ring(12, 12, 9), ring(12, 12, 5.5, 1.6), line(12, 9.5, 12, 14.5, 1.6) });
        } },
    { u"volume-up",
        [] {
            // Both waves are centred on the speaker's front at (13, 12) and span 50 degrees above
            // and below the horizontal.
            return join({ speaker(), stroke(arc(13, 12, 3.5, -50, 100)), stroke(arc(13, 12, 7, -50, 100)) });
        } },
    { u"volume-off",
        [] {
            return join({ speaker(), line(16, 9, 21, 14.5), line(21, 9, 16, 14.5) });
        } },
    { u"drag-handle",
        [] {
            return join({ circle(9, 6, 1.7), circle(15, 6, 1.7), circle(9, 12, 1.7), circle(15, 12, 1.7),
                circle(9, 18, 1.7), circle(15, 18, 1.7) });
        } },
    { u"checkbox-blank", [] { return stroke(roundRect(4, 4, 16, 16, 3)); } },
    { u"checkbox-checked", [] { return roundRect(3, 3, 18, 18, 3.5).subtracted(smallCheck()); } },
    { u"logout",
        [] {
            // The arrow's shaft starts inside the open side of the frame and ends at the head's
            // tip, (20, 12).
            return join({ stroke(polyline({ { 10, 4 }, { 5, 4 }, { 5, 20 }, { 10, 20 } })), line(9.5, 12, 20, 12),
                stroke(polyline({ { 16, 8 }, { 20, 12 }, { 16, 16 } })) });
        } },
};

} // namespace

QPainterPath path(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QPainterPath> paths;
    // The lock is held while an icon is drawn, so two threads can't draw the same one twice or
    // change the hash together. QMutex isn't recursive: a table entry that called path() would
    // deadlock.
    QMutexLocker lock(&mutex);
    auto it = paths.constFind(name);
    if (it != paths.constEnd())
        return *it;
    QPainterPath p;
    for (const auto &[iconName, draw] : kIcons) {
        if (iconName == name) {
            p = draw();
            break;
        }
    }
    // An unknown name is stored too, with an empty path, so asking again skips the table search.
    paths.insert(name, p);
    return p;
}

// Reads the constant table rather than the cache, so it needs no lock and includes icons not drawn
// yet.
QStringList names()
{
    QStringList out;
    for (const auto &icon : kIcons)
        out.append(icon.first.toString());
    return out;
}

// A size of zero or less gives a null image; an unknown name gives a fully transparent image of
// the requested size, so callers can tell the two apart.
QImage render(const QString &name, int pixels, const QColor &color)
{
    if (pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPainterPath p = path(name);
    if (p.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto the image: at 48 pixels the factor is 2 and a stroke of 2 units
    // becomes 4 pixels wide.
    painter.scale(pixels / 24.0, pixels / 24.0);
    painter.fillPath(p, color);
    return image;
}

} // namespace quendra::IconLibrary
