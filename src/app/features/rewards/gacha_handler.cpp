#include "gacha_handler.h"

#include "controllers/reward_controller.h"
#include "controllers/todo_controller.h"
#include "gacha_reveal_state.h"
#include "navigation/overlay_popup.h"
#include "net/backend_error.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"

#include <QCoroSignal>
#include <QJSEngine>
#include <memory>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString shortOfPoints(qint64 cost)
{
    return u"你需要 "_s + QString::number(cost) + u" 积分"_s;
}

bool isShortOfPoints(const BackendError &error)
{
    return error.kind() == BackendError::Kind::refused && error.status() == 400;
}

} // namespace

QCoro::Task<> GachaHandler::_handleGacha(
    QPointer<RewardController> rewardStore, QPointer<TodoController> taskStore, int price, bool isTen)
{
    if (!rewardStore || !taskStore)
        co_return;
    const QStringList pool = rewardStore->poolRewards();
    if (pool.isEmpty()) {
        showNeoSnack(u"奖池为空"_s, u"请先在 奖励池管理 中添加奖品"_s);
        co_return;
    }
    const qint64 cost = isTen ? qint64(price) * 10 : qint64(price);
    // A price below nothing would be refused by the backend and read as too few points.
    if (cost < 0) {
        showNeoSnack(u"提示"_s, u"抽奖价格不能为负数，请在设置中修改"_s, true);
        co_return;
    }
    if (taskStore->points() < cost * 100) {
        showNeoSnack(u"积分不足"_s, shortOfPoints(cost), true);
        co_return;
    }

    // The deduction and every won reward are written down together before anything shows:
    // quitting during the reveal, or a backend out of reach, loses nothing that was paid for.
    const QList<GachaResult> results = GachaDraw::draw(pool, isTen ? 10 : 1, Random::instance());
    QStringList won;
    for (const GachaResult &result : results)
        won.append(result.rewardName);
    try {
        rewardStore->recordDraw(cost * 100, won);
    } catch (const BackendError &error) {
        if (isShortOfPoints(error))
            showNeoSnack(u"积分不足"_s, shortOfPoints(cost), true);
        else
            showNeoSnack(u"提示"_s, u"抽奖失败，请稍后重试"_s, true);
        co_return;
    }
    auto reveal = showReveal(results);
    co_await reveal;
}

QCoro::Task<> GachaHandler::showReveal(QList<GachaResult> results)
{
    auto state = std::make_unique<GachaRevealState>();
    state->setResults(results);
    QJSEngine::setObjectOwnership(state.get(), QJSEngine::CppOwnership);
    const QString dialog = results.size() > 1 ? u"MultiGachaAnimationDialog"_s : u"GachaAnimationDialog"_s;
    QPointer<QObject> popup = openOverlayPopup(dialog, { { u"reveal"_s, QVariant::fromValue(state.get()) } });
    if (!popup)
        co_return;
    // However the dialog goes (closed, or torn down with its window), the draw goes on.
    QObject::connect(popup, &QObject::destroyed, state.get(), &GachaRevealState::markClosed);
    auto closed = qCoro(state.get(), &GachaRevealState::closed);
    co_await closed;
    // The dialog before its state: its bindings read the state until it is gone.
    delete popup.data();
}

} // namespace quendra
