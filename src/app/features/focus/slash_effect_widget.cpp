#include "slash_effect_widget.h"

#include "hardware/haptics.h"
#include "platform/clock.h"

#include <QPainter>
#include <QQuickWindow>
#include <QVariantAnimation>

namespace quendra {

namespace {

constexpr int kMinStrokeMs = 100;
constexpr int kStrokeSpreadMs = 500; // 100 to 599 ms
constexpr qint64 kPauseMs = 80;

} // namespace

SlashEffectWidget::SlashEffectWidget(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_random(QRandomGenerator::global()->generate())
{
    setAntialiasing(true);
    m_strokeTimer = Clock::instance().createTimer(this);
    connect(m_strokeTimer, &Timer::timeout, this, &SlashEffectWidget::strokeFinished);
    // Ticks once per frame of the window's animation driver; the stroke's progress itself comes
    // from the clock, like its end.
    m_frameTicker = new QVariantAnimation(this);
    m_frameTicker->setStartValue(0.0);
    m_frameTicker->setEndValue(1.0);
    m_frameTicker->setDuration(1000);
    m_frameTicker->setLoopCount(-1);
    connect(m_frameTicker, &QVariantAnimation::valueChanged, this, &SlashEffectWidget::onFrame);
}

SlashEffectWidget::~SlashEffectWidget()
{
    // The stroke's completion never fires once the control is gone.
    m_strokeTimer->stop();
    m_frameTicker->stop();
    disconnect(m_firstFrameConnection);
}

void SlashEffectWidget::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    startAfterFirstFrame();
}

void SlashEffectWidget::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange && isComponentComplete())
        startAfterFirstFrame();
}

void SlashEffectWidget::startAfterFirstFrame()
{
    // The stroke is placed from the control's size, which is only final once a frame is laid out.
    QQuickWindow *win = window();
    if (m_started || !win)
        return;
    disconnect(m_firstFrameConnection);
    m_firstFrameConnection
        = connect(win, &QQuickWindow::frameSwapped, this, &SlashEffectWidget::start, Qt::QueuedConnection);
    update();
}

void SlashEffectWidget::start()
{
    disconnect(m_firstFrameConnection);
    if (m_started)
        return;
    m_started = true;
    _initQueue();
    _playNext();
}

void SlashEffectWidget::_initQueue()
{
    m_queue.clear();
    const QSizeF area = size();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Drawn in this order: centre x, centre y, angle, hue.
    const qreal r1 = nextRandom();
    const qreal r2 = nextRandom();
    const qreal r3 = nextRandom();
    Slash slash = SlashPainter::makeSlash(area, r1, r2, r3, 0);
    slash.color = _randomDarkColor();
    m_queue.append(slash);
}

QColor SlashEffectWidget::_randomDarkColor()
{
    return SlashPainter::darkColor(nextRandom());
}

void SlashEffectWidget::_playNext()
{
    Haptics::heavyImpact();
    if (m_index >= m_queue.size()) {
        Q_EMIT complete();
        return;
    }
    m_strokeMs = nextStrokeMs();
    m_strokeStartMs = Clock::instance().monotonicMs();
    m_paintProgress = 0;
    m_playing = true;
    Q_EMIT playingChanged();
    m_strokeTimer->start(m_strokeMs);
    // Every frame of the stroke repaints with the progress of that frame.
    m_frameTicker->start();
    onFrame();
}

void SlashEffectWidget::onFrame()
{
    m_paintProgress = progress();
    update();
}

qreal SlashEffectWidget::progress() const
{
    if (!m_playing || m_strokeMs <= 0)
        return 0;
    const qint64 elapsed = Clock::instance().monotonicMs() - m_strokeStartMs;
    return std::clamp(qreal(elapsed) / qreal(m_strokeMs), 0.0, 1.0);
}

void SlashEffectWidget::strokeFinished()
{
    m_frameTicker->stop();
    m_playing = false;
    m_paintProgress = 0;
    ++m_index;
    Q_EMIT playingChanged();
    update();
    playNextAfterPause(this);
}

QCoro::Task<> SlashEffectWidget::playNextAfterPause(QPointer<SlashEffectWidget> self)
{
    co_await Clock::instance().sleep(kPauseMs);
    // Already scheduled: the tap still comes when the control has gone meanwhile.
    if (self)
        self->_playNext();
    else
        Haptics::heavyImpact();
}

void SlashEffectWidget::paint(QPainter *painter)
{
    if (!m_playing || m_index >= m_queue.size())
        return;
    SlashPainter(m_queue.at(m_index), m_paintProgress).paint(painter, size());
}

qreal SlashEffectWidget::nextRandom()
{
    return m_randomSource ? m_randomSource() : m_random.generateDouble();
}

int SlashEffectWidget::nextStrokeMs()
{
    // From the same source as the stroke, so a scripted source fixes the length too.
    const int n = std::min(kStrokeSpreadMs - 1, int(nextRandom() * kStrokeSpreadMs));
    return kMinStrokeMs + n;
}

} // namespace quendra
