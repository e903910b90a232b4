/*
 * Runs a confetti burst as a scene graph item: it steps the physics by elapsed time and paints the
 * resulting quads. fire() spawns the particles and resets the counters; after that, each
 * frameSwapped of the window goes through _onFrame() and _advance(), which calls advanceFrames()
 * when steps are due. That refills m_quads and requests a repaint, and updatePaintNode() copies
 * them into a QPainter node or a triangle node. Once the system is dead, _finish() hides the item
 * until fire() is called again.
 */
#include "confetti_burst.h"

#include "celebration_layer.h"
#include "platform/clock.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <cmath>

namespace quendra {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// After a stall the burst catches up at most this many frames at once.
constexpr int kMaxCatchUpFrames = 8;

/// The software renderer's path: QPainter polygons straight into the window's backing store.
class ConfettiPainterNode : public QSGRenderNode
{
public:
    explicit ConfettiPainterNode(QQuickWindow *window)
        : m_window(window)
    { }

    void setFrame(const std::vector<ConfettiSystem::Quad> &quads, QRectF bounds)
    {
        // The node keeps its own copy, so render() does not depend on the item's m_quads, which
        // advanceFrames() and _finish() rewrite.
        m_quads = quads;
        m_bounds = bounds;
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter || m_quads.empty())
            return;
        const QRegion *clip = state->clipRegion();
        if (clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip); // before the transform, in window space
        // The quads are in item coordinates and matrix() brings them to the window. The renderer
        // does not apply opacity to a render node, so it is set here as well.
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setPen(Qt::NoPen);
        painter->setRenderHint(QPainter::Antialiasing, false);
        for (const ConfettiSystem::Quad &quad : m_quads) {
            painter->setBrush(quad.color);
            painter->drawPolygon(quad.corners, 4);
        }
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_bounds; }

private:
    QQuickWindow *m_window;
    std::vector<ConfettiSystem::Quad> m_quads;
    QRectF m_bounds;
};

/// The GPU path: every particle as two vertex-coloured triangles in one batch.
QSGGeometryNode *geometryNode(QSGNode *oldNode, const std::vector<ConfettiSystem::Quad> &quads)
{
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        // Starts with zero vertices, so the first call that brings quads counts as a size change
        // below and allocates.
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        geometry->setVertexDataPattern(QSGGeometry::StreamPattern);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // Two triangles of three vertices per quad: 50 quads take 300 vertices.
    const int vertexCount = int(quads.size()) * 6;
    // The renderer leaves a node without vertices out of its batches and a geometry change alone
    // does not bring it back: a burst whose first frame was empty stayed unseen until something
    // else rebuilt the batches. A material change does rebuild them.
    const bool sizeChanged = geometry->vertexCount() != vertexCount;
    if (sizeChanged)
        geometry->allocate(vertexCount);
    QSGGeometry::ColoredPoint2D *v = geometry->vertexDataAsColoredPoint2D();
    for (const ConfettiSystem::Quad &quad : quads) {
        // The material wants premultiplied colours.
        const float a = quad.color.alphaF();
        // Example: full red at half alpha is stored as 128, not 255.
        const auto r = uchar(std::lround(quad.color.redF() * a * 255));
        const auto g = uchar(std::lround(quad.color.greenF() * a * 255));
        const auto b = uchar(std::lround(quad.color.blueF() * a * 255));
        const auto alpha = uchar(std::lround(a * 255));
        // Both triangles share the diagonal from corner 0 to corner 2, which relies on the corners
        // running around the outline in order.
        for (int corner : { 0, 1, 2, 0, 2, 3 }) {
            const QPointF &p = quad.corners[corner];
            (v++)->set(float(p.x()), float(p.y()), r, g, b, alpha);
        }
    }
    node->markDirty(sizeChanged ? QSGNode::DirtyGeometry | QSGNode::DirtyMaterial : QSGNode::DirtyGeometry);
    return node;
}

bool isSoftware(QQuickWindow *window)
{
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

ConfettiBurst::ConfettiBurst(QQuickItem *parent)
    : QQuickItem(parent)
    , m_random(QRandomGenerator::global()->generate())
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    m_options.colors = ConfettiOptions::celebrationColors();
}

// Emits once for the whole set, without comparing. A running burst is not affected, because
// spawn() took its own copy of the options; the new ones count from the next fire().
void ConfettiBurst::setOptions(const ConfettiOptions &options)
{
    m_options = options;
    Q_EMIT optionsChanged();
}

// Shared by the setters below, with the member pointer choosing the field. Setting an equal value
// stays silent, which keeps QML bindings from triggering each other needlessly.
template <typename T> void ConfettiBurst::setOption(T ConfettiOptions::*field, T value)
{
    if (m_options.*field == value)
        return;
    m_options.*field = value;
    Q_EMIT optionsChanged();
}

void ConfettiBurst::setParticleCount(int value)
{
    setOption(&ConfettiOptions::particleCount, value);
}
void ConfettiBurst::setAngle(double value)
{
    setOption(&ConfettiOptions::angle, value);
}
void ConfettiBurst::setSpread(double value)
{
    setOption(&ConfettiOptions::spread, value);
}
void ConfettiBurst::setStartVelocity(double value)
{
    setOption(&ConfettiOptions::startVelocity, value);
}
void ConfettiBurst::setDecay(double value)
{
    setOption(&ConfettiOptions::decay, value);
}
void ConfettiBurst::setGravity(double value)
{
    setOption(&ConfettiOptions::gravity, value);
}
void ConfettiBurst::setDrift(double value)
{
    setOption(&ConfettiOptions::drift, value);
}
void ConfettiBurst::setFlat(bool value)
{
    setOption(&ConfettiOptions::flat, value);
}
void ConfettiBurst::setScalar(double value)
{
    setOption(&ConfettiOptions::scalar, value);
}
void ConfettiBurst::setOrigin(QPointF value)
{
    setOption(&ConfettiOptions::origin, value);
}
void ConfettiBurst::setTicks(int value)
{
    setOption(&ConfettiOptions::ticks, value);
}
void ConfettiBurst::setColors(const QList<QColor> &value)
{
    setOption(&ConfettiOptions::colors, value);
}

void ConfettiBurst::setAutoRemove(bool value)
{
    if (m_autoRemove == value)
        return;
    m_autoRemove = value;
    Q_EMIT autoRemoveChanged();
}

ConfettiBurst *ConfettiBurst::launch(QQuickItem *context, const ConfettiOptions &options)
{
    QQuickItem *layer = context ? celebrationLayer(context->window()) : nullptr;
    if (!layer)
        return nullptr;
    auto *burst = new ConfettiBurst(layer);
    burst->setParent(layer);
    // Has to precede fire(), which places the origin by size(): on 800 x 600 an origin of 0.5, 0.5
    // starts at 400, 300. The size is copied once and does not follow the layer.
    burst->setSize(layer->size());
    burst->setZ(950);
    burst->setOptions(options);
    // Set before fire(), because options without particles or ticks end the burst inside that
    // call. The returned item is then already due for deletion.
    burst->setAutoRemove(true);
    burst->fire();
    return burst;
}

void ConfettiBurst::fire()
{
    m_system.spawn(m_options, size(), m_random);
    // Drops the shapes of an earlier run, so they are not painted again before the first step.
    m_quads.clear();
    m_startMs = Clock::instance().monotonicMs();
    m_stepsDone = 0;
    m_framesDrawn = 0;
    Q_EMIT framesDrawnChanged();
    setVisible(true);
    // A burst that is restarted while running stays running, so no second runningChanged is sent.
    if (!m_running) {
        m_running = true;
        Q_EMIT runningChanged();
    }
    _connectWindow(window());
    // Zero particles or zero ticks: finished() is emitted before fire() returns.
    if (!m_system.isAlive()) {
        _finish();
        return;
    }
    // There are no quads yet, but the repaint leads to a frameSwapped, and that starts the
    // stepping.
    update();
}

// Counts its steps in m_stepsDone, so steps requested from outside put the burst ahead of the
// clock and _advance() waits until time has caught up. If the system dies midway, the remaining
// steps, the quads and the repaint are skipped, as _finish() has already cleared and hidden
// everything.
void ConfettiBurst::advanceFrames(int frames)
{
    for (int i = 0; i < frames && m_running; ++i) {
        ++m_stepsDone;
        if (!m_system.step()) {
            _finish();
            return;
        }
    }
    m_system.quads(m_quads);
    update();
}

void ConfettiBurst::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        _connectWindow(value.window);
    QQuickItem::itemChange(change, value);
}

// Drops the old connection first, so repeated calls never step twice per frame; a null window
// leaves the burst without frames. The connection is queued because the threaded render loop emits
// frameSwapped on the render thread, while the burst's state belongs to the item's own thread.
void ConfettiBurst::_connectWindow(QQuickWindow *window)
{
    disconnect(m_frameConnection);
    // One physics catch-up per presented frame keeps the burst paced by the display.
    if (window)
        m_frameConnection
            = connect(window, &QQuickWindow::frameSwapped, this, &ConfettiBurst::_onFrame, Qt::QueuedConnection);
}

void ConfettiBurst::_onFrame()
{
    // A queued frameSwapped can still arrive after the burst has ended.
    if (!m_running)
        return;
    ++m_framesDrawn;
    Q_EMIT framesDrawnChanged();
    _advance();
}

void ConfettiBurst::_advance()
{
    if (!m_running)
        return;
    // Rounded to the nearest frame so that frame-time jitter does not alternate 0 and 2 steps.
    const double elapsed = double(Clock::instance().monotonicMs() - m_startMs);
    // Example: 40 ms are 2.4 frames, rounded to 2, so with one step done one more is due. The
    // result is negative when advanceFrames() has run ahead, hence the lower bound of 0. Steps
    // beyond the cap stay due, since m_stepsDone counts only those made, and are worked off on
    // later frames.
    const int due = int(std::floor(elapsed / kFrameMs + 0.5)) - m_stepsDone;
    const int steps = std::clamp(due, 0, kMaxCatchUpFrames);
    if (steps > 0) {
        advanceFrames(steps);
        return;
    }
    // A display faster than 60 Hz, or a render loop that does not wait for one: nothing new to
    // draw yet, so come back when the next step is due instead of drawing the same frame again.
    if (!m_pace) {
        m_pace = Clock::instance().createTimer(this);
        connect(m_pace, &Timer::timeout, this, &ConfettiBurst::_advance);
    }
    // The rounding above makes a step due half a frame early. After 3 steps the next is due at 3.5
    // frames, 58.3 ms; at 55 ms the timer gets 4 ms. The minimum of 1 ms prevents a restart
    // without any wait.
    const double nextStepAt = (double(m_stepsDone) + 0.5) * kFrameMs;
    m_pace->start(std::max<qint64>(1, qint64(std::ceil(nextStepAt - elapsed))));
}

// Reached from fire() or advanceFrames(), which are still on the stack, so the item is removed
// with deleteLater() and not deleted directly.
void ConfettiBurst::_finish()
{
    m_quads.clear();
    m_running = false;
    Q_EMIT runningChanged();
    setVisible(false);
    Q_EMIT finished();
    if (m_autoRemove)
        deleteLater();
}

// The scene graph calls this while the GUI thread is blocked, so m_quads can be read without a
// lock. The casts of oldNode hold because the node came from the same branch earlier, which
// requires the window to keep its graphics API.
QSGNode *ConfettiBurst::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (isSoftware(window())) {
        auto *node = static_cast<ConfettiPainterNode *>(oldNode);
        if (!node)
            node = new ConfettiPainterNode(window());
        node->setFrame(m_quads, boundingRect());
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }
    return geometryNode(oldNode, m_quads);
}

} // namespace quendra
