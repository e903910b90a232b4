/*
 * Shows one QML card at a time on the celebration layer of the main window. show() first clears
 * the old card, then builds a new one and hands it to the layer. A card leaves through
 * removeCurrent(), or through _forget() once its animation reports finished. Both hide it at once
 * and delete it later, and currentChanged follows a change of m_current.
 */
#include "point_overlay.h"

#include "celebration_layer.h"
#include "log.h"
#include "point_card_animation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const auto kCardUrl = u"qrc:/qt/qml/Quendra/features/celebrations/PointAnimationWidget.qml"_s;
// Above the screens and dialogs, below the notices so a failure stays readable.
constexpr qreal kCardZ = 900;

} // namespace

PointOverlay &PointOverlay::instance()
{
    static auto *overlay = new PointOverlay;
    return *overlay;
}

void ShowPointAnimation(qint64 fromPoints, qint64 toPoints, int comboCount)
{
    PointOverlay::instance().show(fromPoints, toPoints, comboCount);
}

void PointOverlay::removeCurrent()
{
    QQuickItem *card = m_current;
    if (!card)
        return;
    // Cleared before cancel(): should that emit finished, _forget() no longer matches this card
    // and does not announce the change itself.
    m_current = nullptr;
    // Gone from the screen now; the hold timer goes with the animation.
    if (auto *animation = card->findChild<PointCardAnimation *>())
        animation->cancel();
    card->setVisible(false);
    card->setParentItem(nullptr);
    card->deleteLater();
    Q_EMIT currentChanged();
}

void PointOverlay::show(qint64 fromPoints, qint64 toPoints, int comboCount)
{
    removeCurrent();
    QQuickItem *layer = celebrationLayer(mainWindow());
    QQmlEngine *engine = layer ? qmlEngine(layer) : nullptr;
    if (!engine)
        return;
    // The component is reused while the engine stays the same. The engine owns it, so the QPointer
    // turns null when that engine goes.
    if (!m_component || m_component->engine() != engine)
        m_component = new QQmlComponent(engine, QUrl(kCardUrl), QQmlComponent::PreferSynchronous, engine);
    QObject *object = m_component->createWithInitialProperties(
        { { u"fromPoints"_s, double(fromPoints) }, { u"toPoints"_s, double(toPoints) },
            { u"comboCount"_s, comboCount } },
        qmlContext(layer));
    auto *card = qobject_cast<QQuickItem *>(object);
    if (!card) {
        logLine(u"Point card failed: "_s + m_component->errorString().trimmed());
        delete object;
        return;
    }
    // Two parents: the QObject parent owns the card, the item parent makes it appear in the scene.
    card->setParent(layer);
    card->setParentItem(layer);
    card->setZ(kCardZ);
    QPointer<QQuickItem> guard(card);
    if (auto *animation = card->findChild<PointCardAnimation *>())
        connect(animation, &PointCardAnimation::finished, this, [this, guard] { _forget(guard); });
    m_current = card;
    Q_EMIT currentChanged();
}

void PointOverlay::_forget(QQuickItem *card)
{
    // A finish that arrives late from a replaced card must not clear its successor.
    if (m_current == card) {
        m_current = nullptr;
        Q_EMIT currentChanged();
    }
    if (card) {
        card->setVisible(false);
        card->deleteLater();
    }
}

} // namespace quendra
