#include "reward_controller.h"

#include "store_registry.h"

namespace quendra {

RewardController::RewardController(QObject *parent)
    : QObject(parent)
{
}

RewardController *RewardController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<RewardController>();
}

} // namespace quendra
