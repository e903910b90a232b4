/*
 * Runs the reward pool editor and the inventory against a real reward store whose backend, clock
 * and audio are fakes. A test prepares the store and the backend's answers, attaches a state
 * object with setRewardStore(), edits through it, then reads the rows of its model and the
 * requests the backend recorded. Edits show in the rows at once and reach the backend later, so
 * checks on requests either wait with QTRY_ macros or call sendChanges() first. Answers are
 * registered before the edit that needs them. The main() at the end runs both test classes in one
 * process.
 */
#include "features/celebrations/confetti_burst.h"
#include "features/rewards/inventory_state.h"
#include "features/rewards/reward_pool_state.h"
#include "reward_test_support.h"
#include "rewards/reward_rarity.h"
#include "store_fixture.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Order and repeats are kept as given: the number of copies of a text is its weight in the draw.
RewardPool poolOf(const QStringList &rewards)
{
    RewardPool pool;
    pool.id = 1;
    pool.rewards = rewards;
    return pool;
}

// Body for a faked answer to a save, written by the same toJson() the app uses, so that the store
// can read it back.
QByteArray poolJson(const QStringList &rewards)
{
    return poolOf(rewards).toJson();
}

// Passing std::nullopt makes an item without text. The level is 0 for each item, so differing
// grades in the inventory tests cannot come from it.
RewardItem item(qint64 id, std::optional<QString> name)
{
    RewardItem i;
    i.id = id;
    i.name = std::move(name);
    i.level = 0;
    return i;
}

/// The lists the pool editor asked the backend to save.
QList<QStringList> savedPools(const StoreFixture &f)
{
    // One entry per request, in sending order, so a save sent twice shows up as two lists and a
    // test can tell one save from several.
    QList<QStringList> out;
    for (const FakeBackend::Request &r : f.backend.requests()) {
        if (r.method != u"POST"_s || r.path != u"/Reward/pool"_s)
            continue;
        QStringList texts;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.body).object().value(u"rewards"_s).toArray())
            texts.append(v.toString());
        out.append(texts);
    }
    return out;
}

QStringList column(const QAbstractItemModel &model, const QByteArray &role)
{
    // Looks the role up by the name QML uses. Values come back as text, so callers turn a rarity
    // into a number again with toInt().
    const int r = model.roleNames().key(role);
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row, 0), r).toString());
    return out;
}

} // namespace

// Covers RewardPoolState: edits and the saves they cause, the size limits on input, and the
// summary rows computed from the pool.
class TestRewardPoolEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each edit saves the whole new list.
    void edits_data()
    {
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("saved");
        const QStringList pool { u"奶茶"_s, u"电影"_s, u"奶茶"_s, u"游戏"_s, u"奶茶"_s };
        // Blank lines are recognised by trimming, but the kept lines are not trimmed. The indented
        // 奶茶 stays a different entry from the plain one.
        QTest::newRow("add: lines as typed, blank ones dropped")
            << QStringList { u"电影"_s } << u"add"_s << u"奶茶\n\n   \n 奶茶\n奶茶"_s
            << QStringList { u"电影"_s, u"奶茶"_s, u" 奶茶"_s, u"奶茶"_s };
        QTest::newRow("add to no pool") << QStringList() << u"add"_s << u"散步"_s << QStringList { u"散步"_s };
        QTest::newRow("increase appends one copy")
            << pool << u"increase"_s << u"电影"_s
            << QStringList { u"奶茶"_s, u"电影"_s, u"奶茶"_s, u"游戏"_s, u"奶茶"_s, u"电影"_s };
        // Takes out index 0 of the five entries; the other two copies and the order of the rest
        // stay.
        QTest::newRow("decrease removes the first copy")
            << pool << u"decrease"_s << u"奶茶"_s << QStringList { u"电影"_s, u"奶茶"_s, u"游戏"_s, u"奶茶"_s };
        QTest::newRow("remove takes every copy")
            << pool << u"remove"_s << u"奶茶"_s << QStringList { u"电影"_s, u"游戏"_s };
        // An emptied pool is still saved, as a request with an empty list.
        QTest::newRow("remove the last one") << QStringList { u"游戏"_s } << u"remove"_s << u"游戏"_s << QStringList();
    }
    void edits()
    {
        QFETCH(QStringList, pool);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QStringList, saved);
        StoreFixture f;
        // With an empty list no pool is set at all, so the "add to no pool" row starts from a
        // store that has none.
        if (!pool.isEmpty())
            f.rewards->setRewardPool(poolOf(pool));
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200, poolJson(saved));
        RewardPoolState state;
        state.setRewardStore(f.rewards);
        if (edit == u"add"_s) {
            state.setRewardInput(text);
            QVERIFY(state.addRewards());
            // A successful add clears the field; a refused one leaves the text, as the tests below
            // check.
            QCOMPARE(state.rewardInput(), QString());
        } else if (edit == u"increase"_s) {
            state._increaseWeight(text);
        } else if (edit == u"decrease"_s) {
            state._decreaseWeight(text);
        } else {
            state._removeRewardCompletely(text);
        }
        // Compares the whole list of saves, so a second request or a partial list would fail too.
        QTRY_COMPARE(savedPools(f), QList<QStringList> { saved });
        // The rows follow the store once it holds the backend's answer.
        QTRY_COMPARE(f.rewards->poolRewards(), saved);
        QCOMPARE(state.empty(), saved.isEmpty());
    }

    void blankInputAddsNothing()
    {
        StoreFixture f;
        RewardPoolState state;
        state.setRewardStore(f.rewards);
        // Only whitespace, spread over several lines: addRewards() reports false, keeps the text
        // and sends nothing.
        state.setRewardInput(u" \n\t\n"_s);
        QVERIFY(!state.addRewards());
        QCOMPARE(state.rewardInput(), u" \n\t\n"_s);
        settle();
        QVERIFY(f.backend.requests().isEmpty());
    }

    void aRefusedSaveIsTakenBack()
    {
        StoreFixture f;
        // The pool is fetched rather than set directly, which gives the store an answer from the
        // backend to return to when the save is refused.
        f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson("[]", 0, "[]", R"([{"id":1,"rewards":["奶茶"]}])"));
        QCoro::waitFor(f.todos->fetchAllTodos());
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 400);
        RewardPoolState state;
        state.setRewardStore(f.rewards);
        state._removeRewardCompletely(u"奶茶"_s);
        QVERIFY(state.empty()); // at once
        // A 400 is final: the save goes out once, is not tried again, and the removed reward comes
        // back. A 500, in the inventory test further down, keeps the change waiting instead.
        QVERIFY(f.sendChanges());
        QCOMPARE(savedPools(f).size(), 1);
        QCOMPARE(column(*state.entries(), "text"), QStringList { u"奶茶"_s });
    }

    // Lines are added as typed and measured so; the pool holds at most 1000 entries.
    void inputOverTheCapsIsSaidAndNotAdded_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("error");
        const QString tooMany = u"奖励太多（最多 1000 个）"_s;
        QTest::newRow("a reward of 1000") << 0 << QString(1000, u'奖') << QString();
        // One line over the limit holds back the whole input, including the valid 奶茶 before it.
        QTest::newRow("a reward of 1001") << 0 << u"奶茶\n"_s + QString(1001, u'奖') << u"奖励太长（最多 1000 字）"_s;
        // The indent counts: 2 spaces and 999 characters make 1001.
        QTest::newRow("1000 with its indent") << 0 << u"  "_s + QString(999, u'奖') << u"奖励太长（最多 1000 字）"_s;
        // The empty line takes no place: 998 held and 2 new entries make exactly 1000. The next
        // row starts from 999 and would reach 1001, so neither of its lines is added.
        QTest::newRow("filling the pool to 1000") << 998 << u"奶茶\n\n电影"_s << QString();
        QTest::newRow("one past 1000") << 999 << u"奶茶\n电影"_s << tooMany;
        QTest::newRow("a full pool, blank input: quiet") << 1000 << u" \n"_s << QString();
    }
    void inputOverTheCapsIsSaidAndNotAdded()
    {
        QFETCH(int, held);
        QFETCH(QString, input);
        QFETCH(QString, error);
        StoreFixture f;
        f.rewards->setRewardPool(poolOf(QList<QString>(held, u"游戏"_s)));
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200);
        RewardPoolState state;
        state.setRewardStore(f.rewards);
        state.setRewardInput(input);
        // The error is there as soon as the input is set, before an add is tried.
        QCOMPARE(state.rewardInputError(), error);
        // Blank input gives no error and yet adds nothing, so an empty error text alone does not
        // mean that addRewards() succeeds.
        const bool blank = input.trimmed().isEmpty();
        QCOMPARE(state.addRewards(), error.isEmpty() && !blank);
        QVERIFY(f.sendChanges());
        QCOMPARE(savedPools(f).size(), error.isEmpty() && !blank ? 1 : 0);
        QCOMPARE(state.rewardInput(), error.isEmpty() && !blank ? QString() : input); // kept to be fixed
    }

    void aFullPoolTakesNoMoreCopies()
    {
        StoreFixture f;
        f.rewards->setRewardPool(poolOf(QList<QString>(999, u"游戏"_s)));
        f.backend.respond(u"POST"_s, u"/Reward/pool"_s, 200, poolJson(QList<QString>(1000, u"游戏"_s)));
        RewardPoolState state;
        state.setRewardStore(f.rewards);
        // The input error depends on the size of the pool as well as on the text, so filling the
        // pool must emit this signal although the input is untouched.
        QSignalSpy errorChanged(&state, &RewardPoolState::rewardInputErrorChanged);
        QVERIFY(!state.full());
        state._increaseWeight(u"游戏"_s);
        QTRY_VERIFY(state.full()); // the 1000th copy
        QVERIFY(errorChanged.count() > 0);
        // At 1000 entries the call does nothing: still one save, and no 1001st copy.
        state._increaseWeight(u"游戏"_s);
        QVERIFY(f.sendChanges());
        QCOMPARE(savedPools(f).size(), 1);
        QCOMPARE(f.rewards->poolRewards().size(), 1000);
    }

    // Rows: most frequent first (ties in pool order), with count, one-decimal chance and grade.
    void summary_data()
    {
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QStringList>("grades");
        // 2 of 3 is 66.7 % and 1 of 3 is 33.3 %; both are common enough for grade N.
        QTest::newRow("two to one") << QStringList { u"电影"_s, u"奶茶"_s, u"奶茶"_s }
                                    << QStringList { u"奶茶"_s, u"电影"_s }
                                    << QStringList { u"x2  ·  66.7%"_s, u"x1  ·  33.3%"_s }
                                    << QStringList { u"N"_s, u"N"_s };
        // Equal counts keep the order d, c, b, a of the pool, so a sort that falls back to the
        // text would fail. 1 of 4 is 25.0 %, grade R.
        QTest::newRow("four distinct") << QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s }
                                       << QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s }
                                       << QStringList(4, u"x1  ·  25.0%"_s) << QStringList(4, u"R"_s);
        // With 12 entries, b has 3 of 12, 25.0 %, and moves ahead of a, which comes first in the
        // pool. Each single has 1 of 12, 8.3 %, grade SSR.
        QTest::newRow("three of twelve, then singles")
            << (QStringList { u"a"_s, u"b"_s, u"b"_s, u"b"_s } + QStringList { u"c"_s, u"d"_s, u"e"_s, u"f"_s }
                   + QStringList { u"g"_s, u"h"_s, u"i"_s, u"j"_s })
            << QStringList { u"b"_s, u"a"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s, u"j"_s }
            << (QStringList { u"x3  ·  25.0%"_s } + QStringList(9, u"x1  ·  8.3%"_s))
            << (QStringList { u"R"_s } + QStringList(9, u"SSR"_s));
        QTest::newRow("empty") << QStringList() << QStringList() << QStringList() << QStringList();
    }
    void summary()
    {
        QFETCH(QStringList, pool);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, details);
        QFETCH(QStringList, grades);
        StoreFixture f;
        RewardPoolState state;
        // Attached before the store, so it checks the model's signals while the rows change and
        // not just the final state.
        QAbstractItemModelTester tester(state.entries());
        state.setRewardStore(f.rewards);
        f.rewards->setRewardPool(poolOf(pool));
        QCOMPARE(column(*state.entries(), "text"), texts);
        QCOMPARE(column(*state.entries(), "detail"), details);
        QStringList shown;
        for (const QString &rarity : column(*state.entries(), "rarity"))
            shown.append(RewardRarityUtil::label(RewardRarity(rarity.toInt())));
        QCOMPARE(shown, grades);
        QCOMPARE(state.empty(), pool.isEmpty());
    }
};

// Covers InventoryState: how owned items are grouped and graded, and what using one sets off, from
// the celebration to the deletion at the backend.
class TestInventory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. The sound service and the
    // settings are shared by the whole process, while a FakeAudioService lives on one test's
    // stack, so both must be put back before the next test.
    void cleanup()
    {
        SoundService::reset();
        AppSettings::instance().setConfettiEnabled(true);
    }

    // Groups by text in code-unit order; a reward's grade comes from the current pool, N when it
    // is no longer there or has no text.
    void grouping()
    {
        StoreFixture f;
        InventoryState state;
        QAbstractItemModelTester tester(state.groups());
        state.setRewardStore(f.rewards);
        QVERIFY(state.empty());
        // The 17 fillers bring the pool to 21 entries: 奶茶 has 3 of 21, about 14.3 %, which is SR,
        // and 电影 has 1 of 21, about 4.8 %, which is SP.
        f.rewards->setRewardPool(
            poolOf(QStringList { u"奶茶"_s, u"奶茶"_s, u"奶茶"_s, u"电影"_s } + QStringList(17, u"x"_s)));
        // U+FF01 sorts after an emoji: its high surrogate D83D is the smaller code unit.
        f.rewards->rewardItemsModel()->replaceAll({ item(1, u"奶茶"_s), item(2, u"！"_s), item(3, std::nullopt),
            item(4, u"😀"_s), item(5, u"奶茶"_s), item(6, u"电影"_s), item(7, u"Zoo"_s) });
        QVERIFY(!state.empty());
        // The item without text forms a group of its own, sorted first and labelled with just the
        // count.
        QCOMPARE(column(*state.groups(), "label"),
            (QStringList { u" x1"_s, u"Zoo x1"_s, u"奶茶 x2"_s, u"电影 x1"_s, u"😀 x1"_s, u"！ x1"_s }));
        QStringList grades;
        for (const QString &rarity : column(*state.groups(), "rarity"))
            grades.append(RewardRarityUtil::label(RewardRarity(rarity.toInt())));
        QCOMPARE(grades, (QStringList { u"N"_s, u"N"_s, u"SR"_s, u"SP"_s, u"N"_s, u"N"_s }));
        // A group keeps the ids of its items in model order; using a reward takes the first of
        // them.
        QCOMPARE(state.groups()->groups().at(2).itemIds, (QList<qint64> { 1, 5 }));

        // A pool change regrades: 电影 is gone from the pool.
        f.rewards->setRewardPool(poolOf({ u"奶茶"_s }));
        // The group stays, since the item is still owned; only its grade falls back to N. 奶茶 drops
        // from SR to N because it is now the whole pool.
        QCOMPARE(column(*state.groups(), "rarity").at(3).toInt(), int(RewardRarity::n));
        QCOMPARE(column(*state.groups(), "rarity").at(2).toInt(), int(RewardRarity::n)); // 100 %
    }

    // Using a reward: boom, confetti straight up and the chime 100 ms later, then the group's
    // first item is deleted; a quick second tap uses the next one.
    void useCelebratesAndDeletesTheFirstItem_data()
    {
        QTest::addColumn<bool>("confetti");
        QTest::newRow("confetti on") << true;
        QTest::newRow("confetti off: only the chime") << false;
    }
    void useCelebratesAndDeletesTheFirstItem()
    {
        QFETCH(bool, confetti);
        StoreFixture f;
        FakeAudioService audio;
        readySound(&audio);
        AppSettings::instance().setConfettiEnabled(confetti);
        // A shown window gives the card a scene to celebrate in; the burst is later looked up
        // among the children of its content item.
        QQuickView view;
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *card = new QQuickItem(view.contentItem());

        // The two 奶茶 items have ids 3 and 5 with another reward between them, so the order of
        // deletion shows which item each tap took.
        f.rewards->rewardItemsModel()->replaceAll({ item(3, u"奶茶"_s), item(8, u"电影"_s), item(5, u"奶茶"_s) });
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 204, {}, 100);
        f.backend.respond(u"DELETE"_s, u"/Reward/5"_s, 204, {}, 100);
        InventoryState state;
        state.setRewardStore(f.rewards);
        QCOMPARE(column(*state.groups(), "label"), (QStringList { u"奶茶 x2"_s, u"电影 x1"_s }));

        // Taken from the fake clock before the tap, so that the chime's time can be checked to the
        // millisecond.
        const qint64 t0 = f.clock.monotonicMs();
        state.useReward(0, card);
        settle();
        auto *burst = view.contentItem()->findChild<ConfettiBurst *>();
        QCOMPARE(burst != nullptr, confetti);
        if (confetti) {
            QCOMPARE(burst->particleCount(), 150);
            QCOMPARE(burst->angle(), 90.0);
            QCOMPARE(burst->spread(), 130.0);
            QCOMPARE(burst->startVelocity(), 45.0);
            QCOMPARE(burst->decay(), 0.9);
            QCOMPARE(burst->gravity(), 1.0);
            QCOMPARE(burst->drift(), 0.0);
            QVERIFY(!burst->flat());
            QCOMPARE(burst->scalar(), 1.0);
            QCOMPARE(burst->origin(), QPointF(0.5, 0.6));
            QCOMPARE(burst->ticks(), 500);
            QCOMPARE(burst->colors(), ConfettiOptions::celebrationColors());
            QCOMPARE(playedPaths(audio), QStringList { u"boom.wav"_s });
            // The chime is due 100 ms after the boom and the fake clock moves only when told, so
            // without this step only the boom would have played.
            f.clock.advance(100);
            settle();
        }
        const QStringList played = playedPaths(audio);
        // With confetti there are two sounds, boom and chime; without it the chime plays alone and
        // at once, at t0.
        QCOMPARE(played.size(), confetti ? 2 : 1);
        QVERIFY(played.last().startsWith(u"short/"_s));
        QCOMPARE(audio.events.last().atMs, t0 + (confetti ? 100 : 0));

        // Row 0 is still 奶茶, now with item 5 alone. If item 3 stayed in the group until the
        // backend answered, this tap would delete it twice.
        state.useReward(0, card); // before the first deletion is confirmed
        QTRY_COMPARE(column(*state.groups(), "label"), QStringList { u"电影 x1"_s });
        QVERIFY(f.sendChanges());
        QStringList deleted;
        for (const FakeBackend::Request &r : f.backend.requests()) {
            if (r.method == u"DELETE"_s)
                deleted.append(r.path);
        }
        QCOMPARE(deleted, (QStringList { u"/Reward/3"_s, u"/Reward/5"_s }));
    }

    void aUsedRewardGoesAtOnceAndItsDeletionWaitsForTheBackend()
    {
        StoreFixture f;
        FakeAudioService audio;
        readySound(&audio);
        f.rewards->rewardItemsModel()->replaceAll({ item(3, u"奶茶"_s) });
        // A 500 counts as temporary, so the deletion stays in the outbox and the reward does not
        // return to the inventory.
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 500);
        InventoryState state;
        state.setRewardStore(f.rewards);
        // The card may be null; the reward is used all the same.
        state.useReward(0, nullptr);
        QVERIFY(state.empty());
        QVERIFY(f.sendChanges());
        QCOMPARE(f.backend.requests().size(), 1);
        QCOMPARE(f.app->outbox->pending().size(), 1);
        f.backend.respond(u"DELETE"_s, u"/Reward/3"_s, 204);
        // The retry is due only after the first backoff, so the clock must pass it before
        // sendChanges() can send the deletion again.
        f.clock.advance(ChangeSender::kFirstBackoffMs);
        QVERIFY(f.sendChanges());
        QVERIFY(f.app->outbox->pending().isEmpty());
        // Two requests in all: the failed one and its retry.
        QCOMPARE(f.backend.requests().size(), 2);
    }
};

// Written by hand because QTEST_MAIN runs a single class. The QGuiApplication must come first,
// since one inventory test opens a window.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestRewardPoolEditor t;
        // qExec() returns nonzero when a test fails; joining the results with |= keeps a failure
        // of the first class visible after the second passes.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestInventory t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "test_reward_pool_inventory.moc"
