/*
 * Plays the effects of a payout or a used reward: the point card, the confetti with its boom, and
 * a closing sound. The confetti setting silences the boom along with the burst, but the closing
 * sound plays either way. Both kinds of burst start from the same base options and differ in
 * angle, spread, particle count and lifetime.
 */
#include "celebration_director.h"

#include "celebration_layer.h"
#include "confetti_burst.h"
#include "hardware/sound_service.h"
#include "log.h"
#include "platform/clock.h"
#include "point_overlay.h"
#include "settings/app_settings.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// What every celebration's burst shares: launched from just below the middle, falling normally.
ConfettiOptions baseBurst(int ticks)
{
    ConfettiOptions burst;
    burst.startVelocity = 45;
    burst.decay = 0.9;
    burst.gravity = 1;
    burst.drift = 0;
    burst.flat = false;
    burst.scalar = 1;
    burst.origin = QPointF(0.5, 0.6);
    burst.ticks = ticks;
    burst.colors = ConfettiOptions::celebrationColors();
    return burst;
}

// Varies each burst a little: a draw of 0.5 for every value gives angle 105, spread 125 and 200
// particles.
ConfettiOptions celebrationBurst(int ticks)
{
    Random &random = Random::instance();
    ConfettiOptions burst = baseBurst(ticks);
    burst.angle = 100 + 10 * random.nextDouble();
    burst.spread = 100 + 50 * random.nextDouble();
    burst.particleCount = int(100 + 200 * random.nextDouble());
    return burst;
}

// Straight up, wide and long-lived: the last celebration of a reward.
ConfettiOptions rewardUseBurst()
{
    ConfettiOptions burst = baseBurst(500);
    burst.particleCount = 150;
    burst.angle = 90;
    burst.spread = 130;
    return burst;
}

} // namespace

void CelebrationDirector::celebrate(qint64 fromPoints, qint64 toPoints, const SmallReward &reward)
{
    if (reward.isShowPointAnimation)
        ShowPointAnimation(fromPoints, toPoints, reward.comboCount);
    if (AppSettings::instance().confettiEnabled()) {
        QQuickItem *context = focusedScreenElement();
        if (!context) {
            logLine(u"Warning: Context not found for confetti"_s);
        } else if (context->window()) {
            // Started before the completion sound below, which the boom's lead window then holds
            // back.
            SoundService::playConfettiBoom();
            ConfettiBurst::launch(context, celebrationBurst(reward.tick));
        }
    }
    if (reward.isTaskCompletion)
        SoundService::playTaskCompleteSound();
    else
        SoundService::playSubtaskCompleteSound();
}

void CelebrationDirector::celebrateRewardUse(QQuickItem *context)
{
    if (AppSettings::instance().confettiEnabled()) {
        SoundService::playConfettiBoom();
        ConfettiBurst::launch(context, rewardUseBurst());
    }
    SoundService::playSubtaskCompleteSound();
}

void CelebrationDirector::endAll()
{
    // Done before the layer is looked up, so the card goes even when there is no main window.
    PointOverlay::instance().removeCurrent();
    QQuickItem *layer = celebrationLayer(mainWindow());
    if (!layer)
        return;
    // childItems returns a copy of the list, so detaching a burst inside the loop does not disturb
    // the iteration.
    const auto children = layer->childItems();
    for (QQuickItem *child : children) {
        if (auto *burst = qobject_cast<ConfettiBurst *>(child)) {
            // deleteLater frees the burst only once the event loop runs again; hiding and
            // detaching it first makes it vanish at once.
            burst->setVisible(false);
            burst->setParentItem(nullptr);
            burst->deleteLater();
        }
    }
}

} // namespace quendra
