/*
 * Counts the tasks completed today by local hour and paints them as 24 heat-coloured cells. A new
 * store or a change in its list leads to recount(), which takes the counts and the current hour at
 * one moment and asks for a repaint. paint() combines them with the progress of a single fade
 * animation, from which the opacity of each cell is derived. Finished cell images and laid-out
 * numbers come from a cache kept per painting thread.
 */
#include "hourly_task_chart.h"

#include "controllers/todo_controller.h"
#include "platform/clock.h"

#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QColor kAccent(0x4F, 0x8F, 0xD6);
const QColor kBorder(0xDC, 0xE5, 0xF1);

// Indexed directly by the count, so it needs one entry for each count from 0 to 9; getColor()
// answers 10 and above before it looks here.
const std::array<QColor, 10> kHeat = {
    QColor(255, 255, 255),
    QColor(241, 245, 249),
    QColor(226, 232, 240),
    QColor(209, 220, 235),
    QColor(189, 205, 223),
    QColor(169, 190, 211),
    QColor(149, 175, 200),
    QColor(126, 154, 183),
    QColor(108, 135, 166),
    QColor(95, 127, 174),
};

QFont countFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Cells and count labels drawn once per size and scale, then only placed: filling and stroking
// 24 antialiased rounded boxes and laying out their texts on every paint costs several times more.
struct ChartSprites
{
    qreal cell = 0;
    qreal scale = 0;
    QHash<int, QImage> cells; // by heat step (0 to 10) × 2 + current hour
    QHash<int, QStaticText> labels;
    QFont font = countFont();

    const QImage &cellImage(int count, bool current, qreal forCell, qreal forScale)
    {
        // The cached images all share one size and scale, so a change of either drops them
        // together. The labels stay, because their font has a fixed pixel size.
        if (forCell != cell || forScale != scale) {
            cell = forCell;
            scale = forScale;
            cells.clear();
        }
        // Counts from 10 up look the same and share an image: a count of 3 gives key 6, or 7 in
        // the current hour, while 25 gives 20 or 21.
        const int key = std::min(count, 10) * 2 + (current ? 1 : 0);
        auto it = cells.find(key);
        if (it != cells.end())
            return *it;
        // Rounded up so that a fractional cell still fits: 24.5 at scale 1.5 needs 36.75 and gets
        // 37 pixels.
        const int side = int(std::ceil(cell * scale));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(scale);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(current ? kAccent : kBorder, 1));
        p.setBrush(HourlyTaskChart::getColor(count));
        // The pen is centred on the outline, so the half-unit inset keeps the whole border inside
        // the image: a cell of 24 is stroked from 0 to 24.
        p.drawRoundedRect(QRectF(0.5, 0.5, cell - 1, cell - 1), 6, 6);
        p.end();
        // The reference points into the hash and holds only until the next insert or clear, so
        // callers must use it at once.
        return *cells.insert(key, image);
    }

    const QStaticText &label(int count)
    {
        auto it = labels.find(count);
        if (it != labels.end())
            return *it;
        QStaticText text(QString::number(count));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        return *labels.insert(count, text);
    }
};

ChartSprites &chartSprites()
{
    // One cache per thread, since the scene graph may paint on its render thread; no locking is
    // needed.
    thread_local ChartSprites instance;
    return instance;
}

} // namespace

HourlyTaskChart::HourlyTaskChart(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitWidth(kColumns * 24 + (kColumns - 1) * kGap);
    setImplicitHeight(2 * 24 + kGap);
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    // The animated value is the elapsed time in milliseconds: the last cell starts at 10 × 23 =
    // 230 and ends 300 later, at 530.
    m_fade->setEndValue(qreal(kStaggerMs * 23 + kFadeMs));
    m_fade->setDuration(kStaggerMs * 23 + kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fadeMs = value.toReal();
        update();
    });
    recount();
}

void HourlyTaskChart::setStore(TodoController *store)
{
    if (m_todos == store)
        return;
    // The old model must be let go before the pointer is replaced, or its changes would go on
    // triggering recounts here.
    if (m_todos)
        disconnect(m_todos->todosModel(), nullptr, this, nullptr);
    m_todos = store;
    if (m_todos)
        connect(m_todos->todosModel(), &ObservableList::changed, this, &HourlyTaskChart::recount);
    Q_EMIT storeChanged();
    recount();
}

QList<int> HourlyTaskChart::getHourlyTaskCounts(const TodoList &todos, const DateTime &now)
{
    QList<int> counts(24, 0);
    const DateTime local = now.toLocal();
    const DateTime midnight = DateTime::fromLocalFields(local.date(), 0, 0, 0);
    for (const TodoPtr &todo : todos) {
        if (!todo || !todo->completeTime)
            continue;
        const DateTime &done = *todo->completeTime;
        // With now at 15:10, a task completed today at 14:59 adds to counts[14]; yesterday's 14:59
        // lies before midnight and is left out.
        if (done > midnight && done < now)
            ++counts[done.toLocal().hour()];
    }
    return counts;
}

QColor HourlyTaskChart::getColor(int count)
{
    if (count >= 10)
        return kAccent;
    return kHeat[std::max(0, count)];
}

void HourlyTaskChart::recount()
{
    const DateTime now = Clock::instance().now();
    // Without a store the empty list still yields 24 zeros, so paint() can index every hour.
    m_counts = getHourlyTaskCounts(m_todos ? m_todos->todos() : TodoList(), now);
    m_currentHour = now.toLocal().hour();
    update();
    Q_EMIT countsChanged();
}

qreal HourlyTaskChart::cellSize() const
{
    // The eleven gaps come off first: a width of 398 leaves 288, or 24 per cell. At 110 or less
    // the result is 0 and paint() draws nothing.
    return std::max<qreal>(0, (width() - (kColumns - 1) * kGap) / kColumns);
}

qreal HourlyTaskChart::cellOpacity(int k) const
{
    // Cell 5 starts at 50 ms and is full at 350 ms, so at 200 ms it stands at 0.5.
    return std::clamp((m_fadeMs - kStaggerMs * k) / kFadeMs, 0.0, 1.0);
}

void HourlyTaskChart::finishFadeIn()
{
    m_fade->stop();
    // The end value makes the last cell opaque too, and being above 0 it keeps itemChange() from
    // starting the fade later.
    m_fadeMs = m_fade->endValue().toReal();
    update();
}

void HourlyTaskChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height follows from the width alone, so the geometry change caused by setting it does
    // not lead to another one.
    if (newGeometry.width() != oldGeometry.width())
        setImplicitHeight(2 * cellSize() + kGap);
}

void HourlyTaskChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // The cells fade in once, when the chart first reaches a window.
    if (change == ItemSceneChange && value.window && m_fade->state() == QAbstractAnimation::Stopped && m_fadeMs == 0)
        m_fade->start();
}

void HourlyTaskChart::paint(QPainter *painter)
{
    const qreal cell = cellSize();
    if (cell <= 0)
        return;
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    ChartSprites &sprites = chartSprites();
    painter->setFont(sprites.font);
    for (int k = 0; k < 24; ++k) {
        const qreal opacity = cellOpacity(k);
        if (opacity <= 0)
            continue;
        painter->setOpacity(opacity);
        const int count = m_counts[k];
        const int row = k / kColumns;
        // Cell 14 falls in row 1, column 2; with cells of 24 its corner is at (68, 34).
        const QPointF topLeft((k % kColumns) * (cell + kGap), row * (cell + kGap));
        painter->drawImage(topLeft, sprites.cellImage(count, k == m_currentHour, cell, scale));
        if (count > 0) {
            const QStaticText &label = sprites.label(count);
            const QSizeF textSize = label.size();
            painter->setPen(count > 2 ? QColor(0, 0, 0) : QColor(0, 0, 0, 222));
            painter->drawStaticText(
                topLeft + QPointF((cell - textSize.width()) / 2, (cell - textSize.height()) / 2), label);
        }
    }
}

} // namespace quendra
