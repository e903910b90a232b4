#pragma once

#include "confetti_system.h"

#include <QQuickItem>
#include <QRandomGenerator>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class Timer;

/// A confetti burst drawn by the scene graph: vertex-coloured triangles where the GPU renders,
/// QPainter polygons under the software renderer. Physics advance one step per 60 Hz frame of
/// elapsed time, so the lifetime in frames is the same at any frame rate. Fill the screen with
/// it and call fire(); it hides itself when the last particle has died (and deletes itself when
/// autoRemove is set).
class ConfettiBurst : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int particleCount READ particleCount WRITE setParticleCount NOTIFY optionsChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY optionsChanged)
    Q_PROPERTY(double spread READ spread WRITE setSpread NOTIFY optionsChanged)
    Q_PROPERTY(double startVelocity READ startVelocity WRITE setStartVelocity NOTIFY optionsChanged)
    Q_PROPERTY(double decay READ decay WRITE setDecay NOTIFY optionsChanged)
    Q_PROPERTY(double gravity READ gravity WRITE setGravity NOTIFY optionsChanged)
    Q_PROPERTY(double drift READ drift WRITE setDrift NOTIFY optionsChanged)
    Q_PROPERTY(bool flat READ flat WRITE setFlat NOTIFY optionsChanged)
    Q_PROPERTY(double scalar READ scalar WRITE setScalar NOTIFY optionsChanged)
    Q_PROPERTY(QPointF origin READ origin WRITE setOrigin NOTIFY optionsChanged)
    Q_PROPERTY(int ticks READ ticks WRITE setTicks NOTIFY optionsChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY optionsChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool autoRemove READ autoRemove WRITE setAutoRemove NOTIFY autoRemoveChanged)
    /// Frames drawn since the last fire() (the bench and the tests read it).
    Q_PROPERTY(int framesDrawn READ framesDrawn NOTIFY framesDrawnChanged)

public:
    explicit ConfettiBurst(QQuickItem *parent = nullptr);

    const ConfettiOptions &options() const { return m_options; }
    void setOptions(const ConfettiOptions &options);

    int particleCount() const { return m_options.particleCount; }
    void setParticleCount(int value);
    double angle() const { return m_options.angle; }
    void setAngle(double value);
    double spread() const { return m_options.spread; }
    void setSpread(double value);
    double startVelocity() const { return m_options.startVelocity; }
    void setStartVelocity(double value);
    double decay() const { return m_options.decay; }
    void setDecay(double value);
    double gravity() const { return m_options.gravity; }
    void setGravity(double value);
    double drift() const { return m_options.drift; }
    void setDrift(double value);
    bool flat() const { return m_options.flat; }
    void setFlat(bool value);
    double scalar() const { return m_options.scalar; }
    void setScalar(double value);
    QPointF origin() const { return m_options.origin; }
    void setOrigin(QPointF value);
    int ticks() const { return m_options.ticks; }
    void setTicks(int value);
    QList<QColor> colors() const { return m_options.colors; }
    void setColors(const QList<QColor> &value);
    bool isRunning() const { return m_running; }
    bool autoRemove() const { return m_autoRemove; }
    void setAutoRemove(bool value);
    int framesDrawn() const { return m_framesDrawn; }

    /// A burst over the screen that holds context, in the layer above every screen; it removes
    /// itself when it ends. nullptr when context is in no window.
    static ConfettiBurst *launch(QQuickItem *context, const ConfettiOptions &options);

    /// Spawns the particles at the origin and starts the burst (a running one starts over).
    Q_INVOKABLE void fire();
    /// Advances the physics by frames steps at once (tests).
    void advanceFrames(int frames);
    const ConfettiSystem &system() const { return m_system; }

Q_SIGNALS:
    void optionsChanged();
    void runningChanged();
    void autoRemoveChanged();
    void framesDrawnChanged();
    /// The last particle has died.
    void finished();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    template <typename T> void setOption(T ConfettiOptions::*field, T value);
    void _onFrame();
    void _advance();
    void _finish();
    void _connectWindow(QQuickWindow *window);

    ConfettiOptions m_options;
    ConfettiSystem m_system;
    QRandomGenerator m_random;
    std::vector<ConfettiSystem::Quad> m_quads;
    bool m_running = false;
    bool m_autoRemove = false;
    qint64 m_startMs = 0;
    int m_stepsDone = 0;
    int m_framesDrawn = 0;
    QMetaObject::Connection m_frameConnection;
    Timer *m_pace = nullptr;
};

} // namespace quendra
