/*
 * Runs the reward and template controllers against a scripted backend and checks the local state
 * on both sides of the network exchange. A test queues a reply for a method and path, awaits a
 * controller call and, where timing matters, inspects the result before f.sendChanges() delivers
 * the queued request. The reply has to be registered before the request goes out. After delivery
 * the recorded request body and the state adopted from the reply are compared.
 */
#include "log_capture.h"
#include "net/backend_error.h"
#include "store_fixture.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestRewardTemplateControllers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deductionMovesTheBalanceAtOnce()
    {
        // The deduction is applied locally as 1250 - 500 = 750 before sendChanges() delivers it.
        // The request body is the bare amount, and the reply is the bare new balance.
        StoreFixture f;
        f.signIn();
        f.todos->setPoints(1250);
        f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 200, "750");
        QCOMPARE(QCoro::waitFor(f.rewards->deductPoints(500)), 750);
        QCOMPARE(f.todos->points(), 750);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "500");
        QCOMPARE(f.todos->points(), 750); // the backend's balance
    }

    void aShortBalanceIsRefusedBeforeAnythingIsSent()
    {
        StoreFixture f;
        f.signIn();
        f.todos->setPoints(100);
        // Drops whatever setup recorded, so the empty check at the end speaks only for the
        // deduction.
        f.backend.clearRequests();
        // QCoro::waitFor never returns when the task throws, so catch inside a coroutine.
        auto caughtText = [](RewardController *rewards) -> QCoro::Task<QString> {
            try {
                co_await rewards->deductPoints(500);
            } catch (const BackendError &error) {
                co_return error.text();
            }
            // Reached only when nothing was thrown, so a deduction that goes through fails the
            // comparison below.
            co_return QString();
        };
        QCOMPARE(QCoro::waitFor(caughtText(f.rewards.get())), u"Exception: Insufficient points"_s);
        // Flushing here matters: a change that had been queued despite the refusal would show up
        // as a request.
        QVERIFY(f.sendChanges());
        QVERIFY(f.backend.requests().isEmpty());
        QCOMPARE(f.todos->points(), 100);
    }

    void inventoryChanges()
    {
        StoreFixture f;
        f.signIn();
        // Watches the model for the rest of the test and fails it if row signals and contents
        // disagree.
        QAbstractItemModelTester tester(f.rewards->rewardItemsModel());
        f.backend.respond(u"POST"_s, u"/Reward"_s, 201, R"({"name":"奶茶","id":3,"level":0,"owner":7})");
        QCoro::waitFor(f.rewards->createRewardItem(u"奶茶"_s));
        QCOMPARE(f.rewards->rewardItems().size(), 1); // before the backend answers
        QVERIFY(f.sendChanges());
        // Only the name and level are sent. The id 3 checked next comes from the reply and
        // replaces the provisional entry's id.
        QCOMPARE(f.backend.last().body, R"({"name":"奶茶","level":0})");
        QCOMPARE(f.rewards->rewardItems().first().id, 3);

        f.backend.respond(u"DELETE"_s, u"/Reward/9"_s, 204);
        QCoro::waitFor(f.rewards->deleteRewardItem(9)); // not in the inventory: sent, nothing removed
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().path, u"/Reward/9"_s);
        QCOMPARE(f.rewards->rewardItems().size(), 1);
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 204);
        QCoro::waitFor(f.rewards->deleteRewardItem(3));
        QVERIFY(f.rewards->rewardItems().isEmpty());
    }

    void poolAndTips()
    {
        StoreFixture f;
        f.signIn();
        // The repeated "a" is deliberate: a pool that merged duplicates would hold two entries
        // instead of three and send a shorter list.
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200, R"({"id":1,"rewards":["a","a","b"],"owner":7})");
        QCoro::waitFor(f.rewards->createOrUpdateRewardPool({ u"a"_s, u"a"_s, u"b"_s }));
        QCOMPARE(f.rewards->poolRewards().size(), 3);
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, R"({"rewards":["a","a","b"]})");

        // The reply lists a tip although an empty list was set. The call's result is empty because
        // it is taken before anything is sent, and the empty list still goes out as "[]".
        f.backend.respond(u"POST"_s, u"/api/Tip"_s, 200, R"([{"content":"c","confirmation":null}])");
        QVERIFY(QCoro::waitFor(f.rewards->setTips({})).isEmpty());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "[]");
    }

    void templatesLoadSorted()
    {
        StoreFixture f;
        QAbstractItemModelTester tester(f.templates->templatesModel());
        // The entries arrive as index 2, no index, index 1. The expected order puts the one
        // without an index first, then 1, then 2.
        f.backend.respond(u"GET"_s, u"/api/Template"_s, 200,
            R"([{"id":1,"name":"two","index":2},{"id":2,"name":"none"},{"id":3,"name":"one","index":1}])");
        QCoro::waitFor(f.templates->loadTemplates());
        QStringList names;
        for (const TodoTemplate &t : f.templates->templates())
            names << *t.name;
        QCOMPARE(names, QStringList({ u"none"_s, u"one"_s, u"two"_s }));
    }

    void templateChangesShowAtOnceAndARefusedOneGoesAgain()
    {
        StoreFixture f;
        f.signIn();
        QAbstractItemModelTester tester(f.templates->templatesModel());
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson(
                "[]", 0, "[]", "[]", R"([{"id":1,"name":"one","index":1},{"id":3,"name":"three","index":3}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        // Forgets the snapshot request, so the final count covers just the three template changes.
        f.backend.clearRequests();

        f.backend.respond(u"POST"_s, u"/api/Template"_s, 200); // 200 is not 201: refused
        TodoTemplate t;
        // A local id that must not travel: the body of the POST is checked for having no id.
        t.id = 5;
        t.name = u"n"_s;
        QCoro::waitFor(f.templates->addTemplate(t));
        QCOMPARE(f.templates->templates().size(), 3);
        QVERIFY(f.sendChanges());
        QVERIFY(!f.backend.last().body.contains("\"id\""));
        // The refused template is taken out again, from three entries back to the two of the
        // snapshot.
        QCOMPARE(f.templates->templates().size(), 2);

        f.backend.respond(u"PUT"_s, u"/api/Template/1"_s, 204);
        t.name = u"first"_s;
        QCoro::waitFor(f.templates->updateTemplate(1, t));
        QCOMPARE(f.templates->templates().first().name, u"first"_s);
        f.backend.respond(u"PUT"_s, u"/api/Template/reorder"_s, 204);
        QCoro::waitFor(f.templates->reorderTemplates({ 3, 1 }));
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.last().body, "[3,1]");
        // One POST, one PUT for the rename and one PUT for the reorder. The refused POST is
        // therefore not sent a second time.
        QCOMPARE(f.backend.requests().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestRewardTemplateControllers)
#include "test_reward_template_controllers.moc"
