#pragma once

#include "slash_painter.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRandomGenerator>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QVariantAnimation;

namespace quendra {

class Timer;

/// The slash that opens every attack in focus mode: a queue of glowing strokes (one stroke)
/// across the control at a random angle and dark colour, a heavy tap before and after, then
/// `complete`. Fills the area its parent gives it.
class SlashEffectWidget : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    /// A stroke is being drawn.
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    explicit SlashEffectWidget(QQuickItem *parent = nullptr);
    ~SlashEffectWidget() override;

    bool playing() const { return m_playing; }
    /// Where the current stroke is, 0 to 1 (0 between strokes).
    qreal progress() const;
    const QList<Slash> &queue() const { return m_queue; }
    int index() const { return m_index; }

    void paint(QPainter *painter) override;

    /// Fills the queue from the laid-out size (empty without one).
    void _initQueue();
    /// Taps, then plays the next stroke, or runs `complete` when the queue is done.
    void _playNext();
    /// A random dark colour from the control's generator.
    QColor _randomDarkColor();

    /// Replaces the control's random source (tests): uniform doubles in [0, 1).
    void setRandomSource(std::function<qreal()> source) { m_randomSource = std::move(source); }

Q_SIGNALS:
    /// The queue has been played (the design's onComplete).
    void complete();
    void playingChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void startAfterFirstFrame();
    void start();
    void strokeFinished();
    void onFrame();
    qreal nextRandom();
    int nextStrokeMs();
    static QCoro::Task<> playNextAfterPause(QPointer<SlashEffectWidget> self);

    QList<Slash> m_queue;
    int m_index = 0;
    bool m_playing = false;
    bool m_started = false;
    qint64 m_strokeStartMs = 0;
    qint64 m_strokeMs = 0;
    qreal m_paintProgress = 0;
    Timer *m_strokeTimer = nullptr;
    QRandomGenerator m_random;
    std::function<qreal()> m_randomSource;
    QVariantAnimation *m_frameTicker = nullptr;
    QMetaObject::Connection m_firstFrameConnection;
};

} // namespace quendra
