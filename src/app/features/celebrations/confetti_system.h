#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <vector>

namespace quendra {

/// The parameters of one confetti burst. Angles in degrees (90 is straight up, larger leans
/// left), velocities and gravity in pixels per frame at 60 frames a second.
struct ConfettiOptions
{
    int particleCount = 50;
    double angle = 90;
    double spread = 45;
    double startVelocity = 45;
    double decay = 0.9;
    double gravity = 1;
    double drift = 0;
    bool flat = false;
    double scalar = 1;
    /// Where the burst starts, as fractions of the area's width and height.
    QPointF origin { 0.5, 0.5 };
    /// Lifetime of every particle, in frames.
    int ticks = 200;
    QList<QColor> colors;

    /// The six colours of the reward celebrations.
    static QList<QColor> celebrationColors();
};

/// The particles of one burst and their physics, one step per 60 Hz frame.
class ConfettiSystem
{
public:
    struct Particle
    {
        double x = 0;
        double y = 0;
        double velocity = 0;
        double angle2D = 0;
        double wobble = 0;
        double wobbleSpeed = 0;
        double wobbleX = 0;
        double wobbleY = 0;
        double tiltAngle = 0;
        double tiltSin = 0;
        double tiltCos = 0;
        double random = 0;
        QColor color;
        int tick = 0;
    };

    /// A quad to draw: four corners in order and the colour with the particle's fading alpha.
    struct Quad
    {
        QPointF corners[4];
        QColor color;
    };

    /// Creates the particles of options over an area of size (origin taken from it).
    void spawn(const ConfettiOptions &options, QSizeF area, QRandomGenerator &random);
    /// Advances every living particle by one frame. False once the last one has died.
    bool step();
    bool isAlive() const { return m_frame < m_options.ticks && !m_particles.empty(); }
    int frame() const { return m_frame; }
    const std::vector<Particle> &particles() const { return m_particles; }
    const ConfettiOptions &options() const { return m_options; }

    /// The shapes of the current frame (nothing before the first step or after the last).
    void quads(std::vector<Quad> &out) const;

private:
    ConfettiOptions m_options;
    std::vector<Particle> m_particles;
    QRandomGenerator *m_random = nullptr;
    int m_frame = 0;
};

} // namespace quendra
