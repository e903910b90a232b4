/*
 * Simulates the pieces of confetti and shapes them into coloured quads. spawn() comes first: it
 * copies and corrects the options and puts every particle at the same starting point. Each step()
 * moves them all by one frame, and quads() turns the current state into shapes without changing
 * it. The particles share one lifetime, counted by m_frame, so they all die together.
 */
#include "confetti_system.h"

#include <cmath>
#include <numbers>

namespace quendra {

namespace {

constexpr double kPi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

QList<QColor> ConfettiOptions::celebrationColors()
{
    return { QColor::fromRgba(0xFF26CCFF), QColor::fromRgba(0xFFA25AFD), QColor::fromRgba(0xFFFF5E7E),
        QColor::fromRgba(0xFFFCFF42), QColor::fromRgba(0xFFFFA62D), QColor::fromRgba(0xFFFF36FF) };
}

void ConfettiSystem::spawn(const ConfettiOptions &options, QSizeF area, QRandomGenerator &random)
{
    m_options = options;
    // A negative count would turn into a huge size in reserve() below.
    m_options.particleCount = std::max(0, options.particleCount);
    m_options.ticks = std::max(0, options.ticks);
    // An empty list would make the modulo in the loop divide by zero.
    if (m_options.colors.isEmpty())
        m_options.colors = ConfettiOptions::celebrationColors();
    // Only the address is kept, so the generator must live for as long as step() is called.
    m_random = &random;
    m_frame = 0;
    m_particles.clear();
    m_particles.reserve(size_t(m_options.particleCount));

    const double angle = radians(m_options.angle);
    // The full opening, centred on the angle: 90 and 45 give directions from 67.5 to 112.5
    // degrees.
    const double spread = radians(m_options.spread);
    const double startX = area.width() * m_options.origin.x();
    const double startY = area.height() * m_options.origin.y();
    for (int i = 0; i < m_options.particleCount; ++i) {
        Particle p;
        p.x = startX;
        p.y = startY;
        p.wobble = random.generateDouble() * 10;
        // Between 0.05 and 0.11; draws from 0.6 upwards all end at the cap.
        p.wobbleSpeed = std::min(0.11, random.generateDouble() * 0.1 + 0.05);
        // From half to one and a half times the start velocity: 45 gives 22.5 to 67.5.
        p.velocity = m_options.startVelocity * 0.5 + random.generateDouble() * m_options.startVelocity;
        // Screen y grows downwards, hence the negated angle.
        p.angle2D = -angle + (0.5 * spread - random.generateDouble() * spread);
        p.tiltAngle = (random.generateDouble() * 0.5 + 0.25) * kPi;
        p.color = m_options.colors.at(i % m_options.colors.size());
        p.random = random.generateDouble() + 2;
        m_particles.push_back(p);
    }
}

bool ConfettiSystem::step()
{
    if (!isAlive())
        return false;
    const double gravity = m_options.gravity * 3;
    const double size = 10 * m_options.scalar;
    for (Particle &p : m_particles) {
        // Drift and gravity move the position and never enter the velocity. With a decay below 1
        // the piece therefore settles into a steady fall, 3 pixels per frame at gravity 1.
        p.x += std::cos(p.angle2D) * p.velocity + m_options.drift;
        p.y += std::sin(p.angle2D) * p.velocity + gravity;
        p.velocity *= m_options.decay;
        if (m_options.flat) {
            // Without wobble and tilt the four corners form an upright square with sides of length
            // size.
            p.wobble = 0;
            p.wobbleX = p.x + size;
            p.wobbleY = p.y + size;
            p.tiltSin = 0;
            p.tiltCos = 0;
            p.random = 1;
        } else {
            p.wobble += p.wobbleSpeed;
            p.wobbleX = p.x + size * std::cos(p.wobble);
            p.wobbleY = p.y + size * std::sin(p.wobble);
            p.tiltAngle += 0.1;
            p.tiltSin = std::sin(p.tiltAngle);
            p.tiltCos = std::cos(p.tiltAngle);
            p.random = m_random->generateDouble() + 2;
        }
        ++p.tick;
    }
    ++m_frame;
    return isAlive();
}

void ConfettiSystem::quads(std::vector<Quad> &out) const
{
    out.clear();
    // Before the first step wobbleX and wobbleY are still 0, which would stretch each shape to the
    // area's corner.
    if (m_frame == 0 || !isAlive())
        return;
    out.reserve(m_particles.size());
    for (const Particle &p : m_particles) {
        // Fades out over its lifetime, as the frame it was drawn in.
        const double progress = double(p.tick - 1) / m_options.ticks;
        Quad q;
        const double x1 = p.x + p.random * p.tiltCos;
        const double y1 = p.y + p.random * p.tiltSin;
        const double x2 = p.wobbleX + p.random * p.tiltCos;
        const double y2 = p.wobbleY + p.random * p.tiltSin;
        q.corners[0] = QPointF(std::floor(p.x), std::floor(p.y));
        q.corners[1] = QPointF(std::floor(p.wobbleX), std::floor(y1));
        q.corners[2] = QPointF(std::floor(x2), std::floor(y2));
        q.corners[3] = QPointF(std::floor(x1), std::floor(p.wobbleY));
        q.color = p.color;
        // The first drawn frame has tick 1 and so full alpha; with 200 ticks, tick 101 is at half.
        q.color.setAlphaF(float(std::clamp(1.0 - progress, 0.0, 1.0) * p.color.alphaF()));
        out.push_back(q);
    }
}

} // namespace quendra
