#include "controllers/reward_controller.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "features/sync/sync_status.h"
#include "journey.h"
#include "platform/window_presence.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

const auto kUser = u"kai"_s;
const auto kPassword = u"s3cret-pw"_s;
const auto kPhase = "offline";

/// A task as the user left it: finished or not, and which steps are struck.
QString taskState(const QJsonObject &t)
{
    QString ticks;
    for (const QJsonValue &step : t.value(u"subtasks"_s).toArray())
        ticks += step.toObject().value(u"isComplete"_s).toBool() ? u'x' : u'-';
    const bool done = !t.value(u"completeTime"_s).isNull() && !t.value(u"completeTime"_s).isUndefined();
    return t.value(u"name"_s).toString() + u' ' + (done ? u"done"_s : u"open"_s) + u' ' + ticks;
}

QStringList taskStates(const QJsonArray &tasks)
{
    QStringList out;
    for (const QJsonValue &t : tasks)
        out.append(taskState(t.toObject()));
    out.sort();
    return out;
}

} // namespace

/// What a user does while the backend is out of reach is kept through a kill of the app and
/// reaches the backend exactly once; a change the backend refuses is taken back alone.
class JourneyOffline : public QObject
{
    Q_OBJECT

    Journey j { u"offline"_s };
    const bool m_child = ChildJourney::isChild();

private Q_SLOTS:
    void initTestCase()
    {
        if (m_child) {
            ChildJourney::adoptParentsMachine(j, 0, qEnvironmentVariable("QUENDRA_JOURNEY_KEYRING"));
            return;
        }
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(kUser, kPassword);
        QVERIFY(!token.isEmpty());
        QCOMPARE(api->post(u"/Reward/points"_s, "60000", token).status, 200);
        const QJsonArray tasks { taskRecord(u"📚 读书"_s, { u"📖 翻开书"_s, u"📄 读一页"_s, u"📕 合上书"_s }),
            taskRecord(u"🏃 跑步"_s, { u"👟 换鞋"_s, u"🚪 出门"_s }), taskRecord(u"🧺 洗衣服"_s, {}) };
        QCOMPARE(api->post(u"/FocusItem/list"_s, toJson(tasks), token).status, 200);
        QCOMPARE(api->post(u"/Reward/pool"_s, R"({"rewards":["奶茶","电影"]})", token).status, 200);
    }

    /// Runs in a child process (the parent kills it): the user's work while the server is frozen.
    void offlinePhase()
    {
        if (!m_child)
            QSKIP("runs in the child process of offlineWorkSurvivesAKillAndLandsOnce");
        STEP(launch());
        STEP(signIn(kUser, kPassword));
        STEP(waitUntil([&] { return j.findAll(u"taskBubble"_s).size() == 3; }, u"three bubbles"_s));
        std::printf("READY\n");
        std::fflush(stdout);
        const QString held = QDir(j.dataDir()).filePath(u"server-held"_s);
        STEP(waitUntil([&] { return QFile::exists(held); }, u"the server to be held"_s, 30'000));

        // Strike every step of one task and claim it; finish another at once.
        STEP(click(j.bubble(u"📚"_s)));
        STEP(waitForScreen(u"todoView"_s));
        STEP(click(u"todoViewFocus"_s));
        STEP(waitForScreen(u"focusView"_s));
        STEP(strikeAll({ u"翻开书"_s, u"读一页"_s, u"合上书"_s }));
        STEP(click(u"claimButton"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitForGone(u"pointCard"_s, 15'000));
        STEP(click(j.bubble(u"🏃"_s)));
        STEP(waitForScreen(u"todoView"_s));
        STEP(click(u"todoViewComplete"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitForGone(u"pointCard"_s, 15'000));

        // A new task, tagged by the AI.
        j.ai().enqueue(FakeAiResponse::answer(u"📝,1"_s));
        STEP(click(u"startAddButton"_s));
        STEP(waitForItem(u"addTodoSheet"_s));
        STEP(type(u"addTodoField"_s, u"写周报"_s));
        STEP(click(u"addTodoButton"_s));
        STEP(waitForGone(u"addTodoSheet"_s));

        // Ten draws, and one more reward in the pool.
        STEP(openTab(u"rewards"_s));
        STEP(click(u"gachaTenButton"_s));
        STEP(waitForItem(u"multiGachaAnimationDialog"_s));
        STEP(waitUntil(
            [&] {
                QQuickItem *close = j.find(u"multiGachaCloseButton"_s);
                return close && close->opacity() > 0.99;
            },
            u"the ten-fold reveal to end"_s));
        STEP(click(u"multiGachaCloseButton"_s));
        STEP(waitForGone(u"multiGachaAnimationDialog"_s));
        STEP(click(u"gachaPoolRowArea"_s));
        STEP(waitForScreen(u"rewardPoolTab"_s));
        STEP(type(u"rewardPoolInput"_s, u"看电影"_s));
        STEP(click(u"rewardPoolAddButton"_s));
        STEP(click(u"rewardPoolBack"_s));
        STEP(waitForScreen(u"homeView"_s));

        // The first change is on its way to a server that does not answer, then gives up.
        STEP(waitForText(u"syncStatusChip"_s, u"正在同步…"_s));
        j.shot(u"syncing"_s);
        STEP(waitUntil(
            [&] { return j.textOf(u"syncStatusChip"_s).startsWith(u"离线 · "_s); }, u"the offline status"_s, 30'000));
        j.shot(u"offline-pending"_s);
        // And the next try is on its way when the app is killed.
        STEP(waitUntil([&] { return SyncStatus::create(nullptr, nullptr)->syncing(); }, u"the next try"_s, 30'000));

        auto *status = SyncStatus::create(nullptr, nullptr);
        QJsonArray tasks;
        for (const TodoPtr &todo : StoreRegistry::instance().find<TodoController>()->todos())
            tasks.append(QJsonDocument::fromJson(todo->toJson()).object());
        const QJsonObject report { { u"pending"_s, status->pendingCount() },
            { u"points"_s, StoreRegistry::instance().find<TodoController>()->points() },
            { u"items"_s, StoreRegistry::instance().find<RewardController>()->rewardItems().size() },
            { u"tasks"_s, tasks } };
        std::printf("REPORT %s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        QTest::qWait(120'000); // killed long before
    }

    void offlineWorkSurvivesAKillAndLandsOnce()
    {
        if (m_child)
            QSKIP("the parent's part");
        ChildJourney child(j, kPhase, u"offlinePhase"_s);
        QVERIFY(child.started());
        QVERIFY2(child.waitForLine("READY", 60'000), child.output().constData());

        // The server freezes: requests reach its socket and wait there, unanswered.
        j.holdServer(true);
        QFile flag(QDir(j.dataDir()).filePath(u"server-held"_s));
        QVERIFY(flag.open(QIODevice::WriteOnly));
        flag.close();
        const std::optional<QByteArray> reportText = child.waitForLine("REPORT ", 180'000);
        QVERIFY2(reportText, child.output().constData());
        ::kill(pid_t(child.process().processId()), SIGKILL);
        child.process().waitForFinished();
        const QJsonObject report = QJsonDocument::fromJson(*reportText).object();
        QVERIFY(report.value(u"pending"_s).toInt() > 10);

        // The server comes back and answers what was left in its socket to nobody; the app
        // starts again and sends everything still in its journal.
        j.holdServer(false);
        STEP(launch());
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitUntil([] { return SyncStatus::create(nullptr, nullptr)->pendingCount() == 0; },
            u"every change to reach the server"_s, 60'000));
        STEP(waitForGone(u"syncStatusChip"_s));

        const QJsonObject held = j.snapshot(kUser, kPassword);
        const QJsonArray serverTasks = j.api()->get(u"/FocusItem"_s, token()).array(); // completed ones
        QJsonArray all = held.value(u"items"_s).toArray();
        for (const QJsonValue &t : serverTasks) {
            bool seen = false;
            for (const QJsonValue &s : std::as_const(all))
                seen = seen || s.toObject().value(u"id"_s) == t.toObject().value(u"id"_s);
            if (!seen)
                all.append(t);
        }
        QCOMPARE(taskStates(all), taskStates(report.value(u"tasks"_s).toArray()));
        QCOMPARE(
            held.value(u"user"_s).toObject().value(u"points"_s).toInteger(), report.value(u"points"_s).toInteger());
        QCOMPARE(held.value(u"rewardItems"_s).toArray().size(), report.value(u"items"_s).toInt());
        QCOMPARE(held.value(u"rewardItems"_s).toArray().size(), 10);
        QCOMPARE(held.value(u"rewardPools"_s).toArray().first().toObject().value(u"rewards"_s).toArray().size(), 3);
        j.shot(u"after-restart"_s);
    }

    void aRefusedChangeIsTakenBackAlone()
    {
        if (m_child)
            QSKIP("the parent's part");
        // Another device deletes a task while this window is away; when it is back the backend is
        // out of reach, so the user finishes the task before the app can hear of the deletion, and
        // the backend says no.
        const QJsonObject held = j.snapshot(kUser, kPassword);
        qint64 laundry = 0;
        for (const QJsonValue &t : held.value(u"items"_s).toArray()) {
            if (t.toObject().value(u"name"_s).toString() == u"🧺 洗衣服"_s)
                laundry = t.toObject().value(u"id"_s).toInteger();
        }
        QVERIFY(laundry > 0);
        const qint64 before = held.value(u"user"_s).toObject().value(u"points"_s).toInteger();

        STEP(openTab(u"start"_s));
        // As in the app: a hidden window holds no event stream.
        WindowPresence::instance().attachToApplication();
        j.window()->hide();
        STEP(waitUntil([] { return !WindowPresence::instance().shown(); }, u"the window to be away"_s));
        QCOMPARE(j.api()->del(u"/FocusItem/%1"_s.arg(laundry), token()).status, 204);
        j.holdServer(true);
        j.window()->show();
        STEP(waitUntil([] { return WindowPresence::instance().shown(); }, u"the window to be back"_s));
        STEP(click(j.bubble(u"🧺"_s)));
        STEP(waitForScreen(u"todoView"_s));
        STEP(click(u"todoViewComplete"_s));
        STEP(waitForScreen(u"homeView"_s));
        j.holdServer(false);
        STEP(waitUntil(
            [&] {
                return j.textOf(u"noticeCard"_s).contains(u"它已在别处被删除"_s)
                    || j.noticeMessage().contains(u"它已在别处被删除"_s);
            },
            u"the refusal's notice"_s, 15'000));
        j.shot(u"refused-notice"_s);
        STEP(waitForText(u"syncStatusChip"_s, u"1 项更改未能保存"_s, 15'000));
        // The payout's card and the notice cover the top bar until they have gone.
        STEP(waitForGone(u"pointCard"_s, 15'000));
        STEP(waitForGone(u"noticeCard"_s, 15'000));
        STEP(click(u"syncStatusChip"_s));
        STEP(waitForItem(u"syncIssuesSheet"_s));
        STEP(waitForItem(u"retryChange"_s));
        QTest::qWait(800); // the sheet settles for the picture
        j.shot(u"refused-change-sheet"_s);
        // Only the finishing was taken back: the task is gone as the other device left it, and the
        // payout stands.
        STEP(waitUntil([&] { return !j.bubble(u"🧺"_s); }, u"the deleted task to leave"_s));
        STEP(waitUntil(
            [&] {
                return j.snapshot(kUser, kPassword).value(u"user"_s).toObject().value(u"points"_s).toInteger() > before;
            },
            u"the payout to reach the server"_s));
        STEP(click(u"discardChange"_s));
        STEP(waitForGone(u"retryChange"_s));
        STEP(press(Qt::Key_Escape));
        STEP(waitForGone(u"syncStatusChip"_s));
    }

private:
    QString token() const
    {
        auto client = j.api();
        const QByteArray form = toJson(QJsonObject { { u"Username"_s, kUser }, { u"Password"_s, kPassword } });
        return client->send("POST", u"/login"_s, form, {}, false).object().value(u"token"_s).toString();
    }
};

QTEST_MAIN(JourneyOffline)
#include "journey_offline.moc"
