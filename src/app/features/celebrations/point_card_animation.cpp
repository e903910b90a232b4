/*
 * Plays a point card's timeline and publishes the total, offset and opacity to show. m_phaseTimer
 * ends each phase, leading from start() through _countUpDone() and _startExit() to _exitDone(),
 * while m_frameTimer repeats _frame() whenever something moves. _frame() works from the time since
 * m_phaseStart and does not count its calls, so late frames cost smoothness but not speed.
 */
#include "point_card_animation.h"

#include "platform/clock.h"

#include <QPointF>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr double kAppearFrom = -0.3;
constexpr double kExitTo = -0.2;

// The curve starts at 0, 0 by itself; the closing point 1, 1 is fixed here because an easing
// spline has to end there.
QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

double progress(qint64 elapsed, int length)
{
    return std::clamp(double(elapsed) / length, 0.0, 1.0);
}

} // namespace

QEasingCurve PointCardAnimation::easeInOut()
{
    static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
    return curve;
}

// The second control point lies above 1, so the curve overshoots. In _frame() this takes the card
// slightly below its resting place before it settles.
QEasingCurve PointCardAnimation::easeOutBack()
{
    static const QEasingCurve curve = bezier(0.175, 0.885, 0.32, 1.275);
    return curve;
}

QEasingCurve PointCardAnimation::easeOut()
{
    static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
    return curve;
}

QEasingCurve PointCardAnimation::easeIn()
{
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve;
}

PointCardAnimation::PointCardAnimation(QObject *parent)
    : QObject(parent)
{ }

PointCardAnimation::~PointCardAnimation()
{
    cancel();
}

void PointCardAnimation::setFromPoints(qint64 points)
{
    if (m_from == points)
        return;
    m_from = points;
    Q_EMIT pointsChanged();
    // Only an idle card follows directly. During the count-up the next _frame() picks up the new
    // start value, and in later phases the shown total stays as it is until start().
    if (m_phase == Phase::idle)
        _setShown(points);
}

void PointCardAnimation::setToPoints(qint64 points)
{
    if (m_to == points)
        return;
    m_to = points;
    Q_EMIT pointsChanged();
}

QString PointCardAnimation::pointsText(qint64 hundredths)
{
    // The sign is taken off first because division and remainder both keep it: -5 would split into
    // 0 and -5, where "-0.05" is wanted.
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? u"-"_s : QString()) + QString::number(magnitude / 100) + u"."_s
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString PointCardAnimation::amountText() const
{
    return u"+"_s + pointsText(m_to - m_from);
}

QString PointCardAnimation::totalText() const
{
    return pointsText(m_shown);
}

qint64 PointCardAnimation::_elapsed() const
{
    return Clock::instance().monotonicMs() - m_phaseStart;
}

void PointCardAnimation::start()
{
    // Drops the timers of an earlier run, which would otherwise keep firing into the new one.
    cancel();
    _setShown(m_from);
    _setFrame(kAppearFrom, 0);
    m_phaseStart = Clock::instance().monotonicMs();
    _setPhase(Phase::countUp);

    m_frameTimer = Clock::instance().createTimer(this);
    m_frameTimer->setSingleShot(false);
    connect(m_frameTimer, &Timer::timeout, this, &PointCardAnimation::_frame);
    m_frameTimer->start(frameMs);

    m_phaseTimer = Clock::instance().createTimer(this);
    connect(m_phaseTimer, &Timer::timeout, this, &PointCardAnimation::_countUpDone);
    m_phaseTimer->start(countUpMs);
}

// Leaves phase, total, offset and opacity as they stand, so a card cancelled during the count-up
// still reports countUp. Calling it without timers does nothing.
void PointCardAnimation::cancel()
{
    // Deleted later: cancel may run from inside one of these timers' own timeout.
    for (QPointer<Timer> *timer : { &m_frameTimer, &m_phaseTimer }) {
        if (*timer) {
            (*timer)->stop();
            // The timer lives on until the event loop deletes it, and must not call back in here
            // meanwhile.
            disconnect(*timer, nullptr, this, nullptr);
            (*timer)->deleteLater();
        }
        *timer = nullptr;
    }
}

void PointCardAnimation::_frame()
{
    const qint64 elapsed = _elapsed();
    if (m_phase == Phase::countUp) {
        // Example: from 1000 to 2000, halfway through the second the curve is at about 0.5 and the
        // total shows about 1500, which is 15.00.
        const double shown = m_from + (m_to - m_from) * easeInOut().valueForProgress(progress(elapsed, countUpMs));
        _setShown(qint64(std::llround(shown)));
        // Runs on the same start time as the count but is complete after 380 ms; from then on
        // progress() stays at 1 and the card rests.
        const double appear = progress(elapsed, appearMs);
        _setFrame(kAppearFrom * (1 - easeOutBack().valueForProgress(appear)), easeOut().valueForProgress(appear));
    } else if (m_phase == Phase::exit) {
        const double t = easeIn().valueForProgress(progress(elapsed, exitMs));
        _setFrame(kExitTo * t, 1 - t);
    }
}

void PointCardAnimation::_countUpDone()
{
    // The count-up ends exactly on the new total; the card has long arrived.
    _setShown(m_to);
    _setFrame(0, 1);
    // Nothing moves during the hold, so no frames are needed until _startExit() starts this timer
    // again.
    if (m_frameTimer)
        m_frameTimer->stop();
    _setPhase(Phase::hold);
    // The same timer serves the next phase. With the old connection in place, its next timeout
    // would run _countUpDone() again.
    disconnect(m_phaseTimer, nullptr, this, nullptr);
    connect(m_phaseTimer, &Timer::timeout, this, &PointCardAnimation::_startExit);
    m_phaseTimer->start(holdMs);
}

void PointCardAnimation::_startExit()
{
    // Reset before the frames resume: measured from the old start, the exit would already be over
    // on its first frame.
    m_phaseStart = Clock::instance().monotonicMs();
    _setPhase(Phase::exit);
    if (m_frameTimer)
        m_frameTimer->start(frameMs);
    disconnect(m_phaseTimer, nullptr, this, nullptr);
    connect(m_phaseTimer, &Timer::timeout, this, &PointCardAnimation::_exitDone);
    m_phaseTimer->start(exitMs);
}

void PointCardAnimation::_exitDone()
{
    cancel();
    // The last _frame() need not fall on the end, as 260 ms is no multiple of 16, so the final
    // values are set here. finished() comes last, and a handler that calls start() finds
    // everything settled.
    _setFrame(kExitTo, 0);
    _setPhase(Phase::finished);
    Q_EMIT finished();
}

void PointCardAnimation::_setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void PointCardAnimation::_setShown(qint64 shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownPointsChanged();
}

// Offset and opacity change together under one signal, and a repeated pair, as during the rest of
// the count-up, sends none.
void PointCardAnimation::_setFrame(double offset, double opacity)
{
    if (m_offset == offset && m_opacity == opacity)
        return;
    m_offset = offset;
    m_opacity = opacity;
    Q_EMIT frameChanged();
}

} // namespace quendra
