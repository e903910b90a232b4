/*
 * Checks what becomes of changes made while the backend is unreachable, failing or refusing them.
 * The stores show a change at once and the outbox keeps it in a journal; sendChanges then sends
 * the pending ones in order, each under its own Idempotency-Key, and backs off after failures.
 * Tests switch GlobalConfig between a dead address and the fixture's FakeBackend, move the fake
 * clock past the waits, and read the recorded requests. Fetched snapshots get the pending changes
 * applied on top, so a refresh does not undo the user's work.
 */
#include "controllers/snapshot_sync.h"
#include "features/rewards/reward_pool_state.h"
#include "features/sync/sync_status.h"
#include "log_capture.h"
#include "notices/notice_queue.h"
#include "store_fixture.h"
#include "sync/change_journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Nothing listens here: requests fail at once, as with a backend that is stopped.
const auto kDeadBackend = u"http://127.0.0.1:1"_s;

// One task with two open steps; the tests reach them by index and change them in place.
const QByteArray kOneTask = R"([{"name":"📖 读书","id":1,"status":0,"index":1,
    "subtasks":[{"content":"翻开书","isComplete":false},{"content":"读一页","isComplete":false}]}])";

// Gives an empty object when the body is not a JSON object, so list and plain number bodies are
// checked directly instead.
QJsonObject bodyOf(const FakeBackend::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Keeps the order of arrival. Signing in and out are POSTs too and are included, unless a test
// clears the requests first.
QList<FakeBackend::Request> writes(const FakeBackend &backend)
{
    QList<FakeBackend::Request> out;
    for (const FakeBackend::Request &r : backend.requests()) {
        if (r.method != u"GET"_s)
            out.append(r);
    }
    return out;
}

// Joins all queued notices, so a test need not wait for a notice's turn on screen.
QString noticeText()
{
    QStringList texts;
    for (const NoticeQueue::Notice &n : NoticeQueue::instance().pending())
        texts.append(n.title + u" / "_s + n.message);
    return texts.join(u" | "_s);
}

} // namespace

class TestOfflineChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The notice queue outlives each test, and texts left from an earlier one would turn up in
    // noticeText().
    void init() { NoticeQueue::instance().clear(); }

    void changesMadeOfflineReachTheBackendInOrderOnce()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson("[]"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        // Drops the sign-in and the first fetch, so that the requests counted below come from the
        // three changes.
        f.backend.clearRequests();
        GlobalConfig::instance().setBackendUrl(kDeadBackend);

        auto task = std::make_shared<Todo>();
        task->name = u"读书"_s;
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ task })));
        // createTodo writes the id into the caller's own object, so the test can go on using task.
        const qint64 localId = *task->id;
        QVERIFY(isLocalId(localId));
        QCOMPARE(f.todos->todos().size(), 1); // shown before the backend knows
        task->subtasks = SubtaskList { Subtask::make(u"翻开书"_s, true) };
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(task)));
        // Equal bounds fix the amount: 1250 + 150 = 1400.
        QCoro::waitFor(f.todos->smallReward({ .min = 150, .max = 150 }));
        QCOMPARE(f.todos->points(), 1400);
        // The result is true although nothing got through; the three pending entries below show
        // that it does not report delivery.
        QVERIFY(f.sendChanges());
        QVERIFY(f.app->outbox->sender()->isBackingOff());
        QCOMPARE(f.app->outbox->pending().size(), 3);

        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, R"([{"name":"读书","id":41,"owner":7}])");
        // Only the path with id 41 is set up. The update was queued under the local id, so it has
        // to be rewritten once the create is answered.
        f.backend.respond(u"PUT"_s, u"/FocusItem/41"_s, 204);
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1400");
        GlobalConfig::instance().setBackendUrl(f.backend.url());
        // Without this step the sender would still be sitting out its first wait and send nothing.
        f.clock.advance(ChangeSender::kFirstBackoffMs);
        QVERIFY(f.sendChanges());

        const QList<FakeBackend::Request> sent = writes(f.backend);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].path, u"/FocusItem/list"_s);
        // The local id stays on the device: the create goes out with no id, and the server picks
        // one.
        QVERIFY(QJsonDocument::fromJson(sent[0].body).array().first().toObject().value(u"id"_s).isNull());
        QCOMPARE(sent[1].path, u"/FocusItem/41"_s); // the id made here became the server's
        QCOMPARE(bodyOf(sent[1]).value(u"id"_s).toInteger(), 41);
        QCOMPARE(sent[2].path, u"/Reward/points"_s);
        // The body is the amount to add, while the answer is the new total.
        QCOMPARE(sent[2].body, "150");
        QSet<QByteArray> keys;
        for (const auto &r : sent) {
            QVERIFY(!r.header("Idempotency-Key").isEmpty());
            keys.insert(r.header("Idempotency-Key"));
        }
        // Three different keys for three changes, or a backend that drops repeats could take one
        // change for another.
        QCOMPARE(keys.size(), 3);
        QCOMPARE(task->id, 41); // the same record, now with the server's id
        // Code that still holds the local id must reach the same record after the change of id.
        QCOMPARE(f.todos->findById(localId), task);
        QVERIFY(f.app->outbox->pending().isEmpty());
    }

    void aRetryCarriesTheSameKeyAndWaitsOutTheBackoff()
    {
        StoreFixture f;
        f.signIn();
        // 503 counts as a passing failure: the change stays pending and is tried again, unlike the
        // 400 in the tests further down.
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 503);
        QCoro::waitFor(f.todos->smallReward({ .min = 10, .max = 10 }));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 2); // sign-in, one try

        // One millisecond short of the wait, so calling sendChanges must not force an early try.
        f.clock.advance(ChangeSender::kFirstBackoffMs - 1);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 2);
        f.clock.advance(1);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 3); // after 1 s
        f.clock.advance(2 * ChangeSender::kFirstBackoffMs);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 4); // after 2 s more

        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "10");
        // The waits double: 1 s, 2 s, then 4 s before the try that succeeds.
        f.clock.advance(4 * ChangeSender::kFirstBackoffMs);
        QVERIFY(f.sendChanges());
        // mid(1) skips the sign-in POST. Three tries met a 503 and the fourth a 200, which makes
        // 4.
        const QList<FakeBackend::Request> tries = writes(f.backend).mid(1);
        QCOMPARE(tries.size(), 4);
        // The same key lets the backend recognise a repeat, so points are not added twice when an
        // answer was lost after the change had been made.
        for (const auto &r : tries)
            QCOMPARE(r.header("Idempotency-Key"), tries.first().header("Idempotency-Key"));
        QVERIFY(f.app->outbox->pending().isEmpty());
    }

    void anAnswerFromTheBackendEndsTheBackoffAtOnce()
    {
        StoreFixture f;
        f.signIn();
        GlobalConfig::instance().setBackendUrl(kDeadBackend);
        QCoro::waitFor(f.todos->smallReward({ .min = 10, .max = 10 }));
        QVERIFY(f.sendChanges());
        f.clock.advance(ChangeSender::kFirstBackoffMs);
        f.clock.advance(2 * ChangeSender::kFirstBackoffMs);
        QVERIFY(f.sendChanges());
        QVERIFY(f.app->outbox->sender()->isBackingOff()); // the next try is 4 s away

        GlobalConfig::instance().setBackendUrl(f.backend.url());
        f.backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "10");
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson("[]"));
        // The clock does not move from here on. The change can go out only because the successful
        // fetch ends the wait.
        QCoro::waitFor(f.todos->fetchAllTodos()); // the user pulls to refresh
        QVERIFY(f.sendChanges());
        QVERIFY(f.app->outbox->pending().isEmpty());
    }

    void aRefusedChangeIsTakenBackToldAndListed()
    {
        StoreFixture f;
        SyncStatus status(f.app->outbox); // tells the user
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kOneTask));
        QCoro::waitFor(f.todos->fetchAllTodos());
        const TodoPtr task = f.todos->findById(1);
        // A 400 is final: trying again with the same content would fail the same way, so the
        // change is undone instead of kept pending.
        f.backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 400, R"({"error":"too long"})");
        (*task->subtasks)[1]->content = QString(1500, u'字');
        // True means the change was taken locally; the refusal comes later, when it is sent.
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(task)));
        QVERIFY(f.sendChanges());

        // The record is restored in place, because screens hold this pointer and would not notice
        // a replacement.
        QCOMPARE(f.todos->findById(1), task); // the same record, back as the backend has it
        QCOMPARE(task->subtasks->at(1)->content, u"读一页"_s);
        QVERIFY2(noticeText().contains(u"步骤太长（最多 1000 字）"_s), qPrintable(noticeText()));
        const QList<JournalEntry> refused = f.app->outbox->refusedEntries();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().summary, u"修改任务「📖 读书」"_s);

        // 重试 sends it again under a new key; 放弃 forgets it.
        const QByteArray firstKey = f.backend.last().header("Idempotency-Key");
        f.backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 204);
        f.app->outbox->retry(refused.first().seq);
        // The long text is back in the store as soon as retry is called, before anything is sent.
        QCOMPARE(task->subtasks->at(1)->content.value_or(QString()).size(), 1500);
        QVERIFY(f.sendChanges());
        // The old key already stands for the refused request, and a backend that remembers answers
        // by key could repeat the 400.
        QVERIFY(f.backend.last().header("Idempotency-Key") != firstKey);
        QVERIFY(f.app->outbox->refusedEntries().isEmpty());
    }

    void aDrawTheBalanceCannotPayIsTakenBackWhole()
    {
        StoreFixture f;
        SyncStatus status(f.app->outbox); // tells the user
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson("[]"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        f.backend.clearRequests();
        f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 400, R"({"error":"Insufficient points"})");
        // Returns the balance left after the draw, 1250 - 1000 = 250, and shows both rewards
        // before the backend has agreed.
        QCOMPARE(f.rewards->recordDraw(1000, { u"奶茶"_s, u"电影"_s }), 250);
        QCOMPARE(f.todos->points(), 250);
        QCOMPARE(f.rewards->rewardItems().size(), 2);
        QVERIFY(f.sendChanges());

        // Payment and rewards form one unit: when the deduction is refused, the 1000 points return
        // and both rewards go.
        QCOMPARE(f.todos->points(), 1250);
        QVERIFY(f.rewards->rewardItems().isEmpty());
        // The deduction goes first and the rewards depend on it, so its refusal keeps them from
        // being sent.
        QCOMPARE(writes(f.backend).size(), 1); // no reward was asked for
        QVERIFY2(noticeText().startsWith(u"积分不足"_s), qPrintable(noticeText()));
        // Unlike a refused edit, a draw that cannot be paid is not kept for a retry; the notice is
        // all that remains of it.
        QVERIFY(f.app->outbox->refusedEntries().isEmpty());
        QVERIFY(f.app->outbox->pending().isEmpty());
    }

    void aSnapshotShowsTheChangesStillOnTheirWay()
    {
        StoreFixture f;
        f.signIn();
        // The create keeps failing, so the task is still pending when the snapshot arrives without
        // it.
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 503);
        auto task = std::make_shared<Todo>();
        task->name = u"写周报"_s;
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ task })));
        QVERIFY(f.sendChanges());
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kOneTask));
        QCoro::waitFor(f.todos->fetchAllTodos());
        // One task from the snapshot and one still on its way.
        QCOMPARE(f.todos->todos().size(), 2);
        QCOMPARE(f.todos->todos().at(1), task); // still the record the screens hold
        QCOMPARE(f.todos->points(), 1250);
    }

    void aTaskTypedForOneAccountWaitsForItAndNeverShowsForAnother()
    {
        StoreFixture f;
        f.signIn(); // amy
        // Taken before the logout, because account() follows whoever is signed in.
        const QString amy = f.todos->account();
        f.backend.respond(u"POST"_s, u"/logout"_s, 204);
        QCoro::waitFor(f.auth->logout());
        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"bo-tok"})");
        QCoro::waitFor(f.auth->login(u"bo"_s, u"pw"_s));
        f.backend.clearRequests();

        auto task = std::make_shared<Todo>();
        task->name = u"amy 的任务"_s;
        // The second argument files the change under amy, even though bo is signed in by now.
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ task }, amy))); // typed before the switch
        QVERIFY(f.todos->todos().isEmpty());
        QVERIFY(f.sendChanges());
        // Sending while bo is signed in must leave amy's entry alone, or her task would end up in
        // his account.
        QVERIFY(writes(f.backend).isEmpty());
        QCOMPARE(f.app->journal->pending(amy).size(), 1);

        f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"amy-tok"})");
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, R"([{"name":"amy 的任务","id":9}])");
        QCoro::waitFor(f.auth->logout());
        QCoro::waitFor(f.auth->login(u"amy"_s, u"pw"_s));
        QVERIFY(f.sendChanges());
        // The logout and login are among the writes as well, hence the look at the last one.
        const QList<FakeBackend::Request> sent = writes(f.backend);
        QCOMPARE(sent.last().path, u"/FocusItem/list"_s);
        // The change goes out with the token of the account it belongs to.
        QCOMPARE(sent.last().header("Authorization"), "Bearer amy-tok");
    }

    void quickPoolEditsBuildOnEachOther()
    {
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson("[]", 0, "[]", R"([{"id":1,"rewards":["奶茶"]}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200, R"({"id":1,"rewards":["奶茶","奶茶","奶茶"]})", 200);
        RewardPoolState pool;
        pool.setRewardStore(f.rewards);
        // A reward's weight is the number of times its name occurs in the pool, so two increases
        // turn one entry into three.
        pool._increaseWeight(u"奶茶"_s);
        pool._increaseWeight(u"奶茶"_s); // before the first is answered
        QCOMPARE(f.rewards->poolRewards(), QStringList({ u"奶茶"_s, u"奶茶"_s, u"奶茶"_s }));
        QVERIFY(f.sendChanges());
        const QList<FakeBackend::Request> sent = writes(f.backend);
        // The request carries the whole list. If the second edit had started from the server's
        // copy instead of the first edit, it would hold 2 entries.
        QCOMPARE(QJsonDocument::fromJson(sent.last().body).object().value(u"rewards"_s).toArray().size(), 3);
        QCOMPARE(f.rewards->poolRewards().size(), 3);
    }

    void anOfflineStartShowsEverythingTheUserDid()
    {
        // Declared first so that it is destroyed last, after the stores have let go of the journal
        // file inside it.
        QTemporaryDir dir;
        const QString journal = dir.filePath(u"journal.db"_s);
        StoreFixture f;
        // Replaces the fixture's stores with ones that journal to a file. The fixture's pointers
        // still refer to the old stores, so each has to be set again.
        f.app = std::make_unique<AppStores>(nullptr, journal);
        f.auth = StoreRegistry::instance().put(f.app->auth);
        f.todos = StoreRegistry::instance().put(f.app->todos);
        f.rewards = StoreRegistry::instance().put(f.app->rewards);
        f.templates = StoreRegistry::instance().put(f.app->templates);
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200, snapshotJson(kOneTask));
        QCoro::waitFor(f.todos->fetchAllTodos());
        GlobalConfig::instance().setBackendUrl(kDeadBackend);
        const TodoPtr task = f.todos->findById(1);
        (*task->subtasks)[0]->isComplete = true;
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(task)));
        auto added = std::make_shared<Todo>();
        added->name = u"买菜"_s;
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ added })));
        QCoro::waitFor(f.todos->smallReward({ .min = 50, .max = 50 }));
        QVERIFY(f.sendChanges());

        // Quit and start again, still offline: the same preferences, keyring and journal file.
        StoreRegistry::instance().clear();
        // The old stores go before the new ones are built, so that two sets never work on the same
        // journal file; the registry was emptied before that.
        f.app.reset();
        f.app = std::make_unique<AppStores>(nullptr, journal);
        auto &stores = StoreRegistry::instance();
        f.auth = stores.put(f.app->auth);
        f.todos = stores.put(f.app->todos);
        f.rewards = stores.put(f.app->rewards);
        f.templates = stores.put(f.app->templates);
        // Loads the local copy without a request, then shows the journal's changes on top of it.
        QCoro::waitFor(f.todos->fetchLocal());
        QCOMPARE(f.todos->todos().size(), 2);
        QVERIFY(f.todos->findById(1)->subtasks->at(0)->isComplete);
        QCOMPARE(f.todos->todos().at(1)->name, u"买菜"_s);
        // 1250 from the cached snapshot plus the 50 earned offline.
        QCOMPARE(f.todos->points(), 1300);
        // The update, the new task and the points are all still unsent, and the restart must
        // neither lose nor double them.
        QCOMPARE(f.app->outbox->pending().size(), 3);
    }

    void whatTheStoresShowIsTheServersStatePlusThePendingChanges()
    {
        // Every change applied straight to the stores must equal its replay on the server's state.
        StoreFixture f;
        f.signIn();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(kOneTask, 1, R"([{"content":"先做五分钟","confirmation":"好"}])",
                R"([{"id":1,"rewards":["奶茶"]}])", R"([{"name":"晨间","id":3,"index":0,"subtasks":[]}])",
                R"([{"name":"电影","id":5,"level":0}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        GlobalConfig::instance().setBackendUrl(kDeadBackend);

        const TodoPtr task = f.todos->findById(1);
        task->name = u"📖 读完一章"_s;
        QCoro::waitFor(f.todos->updateTodo(task));
        auto added = std::make_shared<Todo>();
        added->name = u"买菜"_s;
        added->index = 2;
        QCoro::waitFor(f.todos->createTodo({ added }));
        // The focus stamps a start time that reaches the backend with the task's next update.
        QCoro::waitFor(f.todos->setFocusTodo(*added->id));
        added->subtasks = SubtaskList { Subtask::make(u"列清单"_s) };
        // Updates a task the server does not know yet, so the replay has to find it by its local
        // id.
        QCoro::waitFor(f.todos->updateTodo(added));
        QCoro::waitFor(f.todos->smallReward({ .min = 30, .max = 30 }));
        f.rewards->recordDraw(100, { u"奶茶"_s });
        QCoro::waitFor(f.rewards->deleteRewardItem(5));
        QCoro::waitFor(f.rewards->createOrUpdateRewardPool({ u"奶茶"_s, u"电影"_s }));
        QCoro::waitFor(f.templates->deleteTemplate(3));
        // Deletes the task that was renamed above, so the replay must apply the rename and then
        // the removal in that order.
        QCoro::waitFor(f.todos->deleteTodo(1));

        // Packs tasks, points, focus, rewards, pool and templates into one JSON text, so a single
        // comparison covers all the stores. Fields not set here keep the same defaults both times.
        const auto state = [&] {
            MyDataResponse shown;
            shown.items = f.todos->todos();
            shown.user = User();
            shown.user->points = f.todos->points();
            shown.user->focusItemId = f.todos->focusTodoId();
            shown.rewardItems = f.rewards->rewardItems();
            if (f.rewards->rewardPool())
                shown.rewardPools = { *f.rewards->rewardPool() };
            shown.todoTemplates = f.templates->templates();
            return shown.toJson();
        };
        // Taken before the fetch, which rebuilds the stores from the snapshot.
        const QByteArray direct = state();
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(kOneTask, 1, R"([{"content":"先做五分钟","confirmation":"好"}])",
                R"([{"id":1,"rewards":["奶茶"]}])", R"([{"name":"晨间","id":3,"index":0,"subtasks":[]}])",
                R"([{"name":"电影","id":5,"level":0}])"));
        GlobalConfig::instance().setBackendUrl(f.backend.url());
        // The new task must not be accepted in the meantime: an id from the server would replace
        // the local one and the two texts would differ.
        f.backend.respond(u"POST"_s, u"/FocusItem/list"_s, 503);
        QCoro::waitFor(f.todos->fetchAllTodos()); // the same server state, everything still pending
        QCOMPARE(state(), direct);
    }
};

QTEST_GUILESS_MAIN(TestOfflineChanges)
#include "test_offline_changes.moc"
