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
    void deductionSetsTheBalance()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 200, "750");
        QCOMPARE(QCoro::waitFor(f.rewards->deductPoints(500)), 750);
        QCOMPARE(f.todos->points(), 750);
    }

    void shortBalancePassesInsufficientPointsOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("400") << 400 << u"Exception: Insufficient points"_s;
        QTest::newRow("500") << 500 << u"Exception: Failed to deduct points"_s;
    }
    void shortBalancePassesInsufficientPointsOn()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        StoreFixture f;
        f.todos->setPoints(100);
        f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, status);
        LogCapture log;
        // QCoro::waitFor never returns when the task throws, so catch inside a coroutine.
        auto caughtText = [](RewardController *rewards) -> QCoro::Task<QString> {
            try {
                co_await rewards->deductPoints(500);
            } catch (const BackendError &error) {
                co_return error.text();
            }
            co_return QString();
        };
        QCOMPARE(QCoro::waitFor(caughtText(f.rewards.get())), message);
        QCOMPARE(log.lines, QStringList { u"Error deducting points: "_s + message });
        QCOMPARE(f.todos->points(), 100);
    }

    void inventoryChanges()
    {
        StoreFixture f;
        QAbstractItemModelTester tester(f.rewards->rewardItemsModel());
        f.backend.respond(u"POST"_s, u"/Reward"_s, 201, R"({"name":"奶茶","id":3,"level":0,"owner":7})");
        QCoro::waitFor(f.rewards->createRewardItem(u"奶茶"_s));
        QCOMPARE(f.backend.last().body, R"({"name":"奶茶","level":0})");
        QCOMPARE(f.rewards->rewardItems().size(), 1);

        f.backend.respond(u"DELETE"_s, u"/Reward/9"_s, 204);
        QCoro::waitFor(f.rewards->deleteRewardItem(9)); // not in the inventory: sent, nothing removed
        QCOMPARE(f.backend.last().path, u"/Reward/9"_s);
        QCOMPARE(f.rewards->rewardItems().size(), 1);
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 204);
        QCoro::waitFor(f.rewards->deleteRewardItem(3));
        QVERIFY(f.rewards->rewardItems().isEmpty());
    }

    void poolAndTips()
    {
        StoreFixture f;
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200, R"({"id":1,"rewards":["a","a","b"],"owner":7})");
        QCoro::waitFor(f.rewards->createOrUpdateRewardPool({ u"a"_s, u"a"_s, u"b"_s }));
        QCOMPARE(f.backend.last().body, R"({"rewards":["a","a","b"]})");
        QCOMPARE(f.rewards->poolRewards().size(), 3);

        f.backend.respond(u"POST"_s, u"/api/Tip"_s, 200, R"([{"content":"c","confirmation":null}])");
        QCOMPARE(QCoro::waitFor(f.rewards->setTips({})).size(), 1);
        QCOMPARE(f.backend.last().body, "[]");
        f.backend.respond(u"POST"_s, u"/api/Tip"_s, 200, R"({"not":"a list"})");
        QVERIFY(QCoro::waitFor(f.rewards->setTips({ Tip { u"c"_s, {} } })).isEmpty());
    }

    void templatesReloadSortedAfterChanges()
    {
        StoreFixture f;
        QAbstractItemModelTester tester(f.templates->templatesModel());
        f.backend.respond(u"GET"_s, u"/api/Template"_s, 200,
            R"([{"id":1,"name":"two","index":2},{"id":2,"name":"none"},{"id":3,"name":"one","index":1}])");
        QCoro::waitFor(f.templates->loadTemplates());
        QStringList names;
        for (const TodoTemplate &t : f.templates->templates())
            names << *t.name;
        QCOMPARE(names, QStringList({ u"none"_s, u"one"_s, u"two"_s }));

        f.backend.clearRequests();
        f.backend.respond(u"POST"_s, u"/api/Template"_s, 200);
        TodoTemplate t;
        t.id = 5;
        t.name = u"n"_s;
        QCoro::waitFor(f.templates->addTemplate(t));
        QCOMPARE(f.backend.requests().size(), 1); // 200 is not 201: no reload
        QVERIFY(!f.backend.last().body.contains("\"id\""));

        f.backend.respond(u"PUT"_s, u"/api/Template/1"_s, 204);
        QCoro::waitFor(f.templates->updateTemplate(1, t));
        QCOMPARE(f.backend.requests().size(), 3);
        QCOMPARE(f.backend.last().path, u"/api/Template"_s);

        f.backend.respond(u"PUT"_s, u"/api/Template/reorder"_s, 500);
        QCoro::waitFor(f.templates->reorderTemplates({ 3, 1, 2 }));
        QCOMPARE(f.backend.last().body, "[3,1,2]");
    }
};

QTEST_GUILESS_MAIN(TestRewardTemplateControllers)
#include "test_reward_template_controllers.moc"
