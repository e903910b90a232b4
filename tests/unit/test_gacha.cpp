#include "features/rewards/gacha_handler.h"
#include "features/rewards/gacha_panel_state.h"
#include "features/rewards/gacha_reveal_state.h"
#include "features/sync/sync_status.h"
#include "hardware/haptic_feedback.h"
#include "log_capture.h"
#include "net/backend_client.h"
#include "notices/notice_queue.h"
#include "reward_test_support.h"
#include "rewards/gacha_draw.h"
#include "rewards/reward_rarity.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

QStringList distinctTexts(int n)
{
    QStringList pool;
    for (int i = 0; i < n; ++i)
        pool.append(u"奖励"_s + QString::number(i));
    return pool;
}

using Notices = QList<QStringList>; // {title, message, kind}

Notices notices()
{
    Notices out;
    for (const NoticeQueue::Notice &n : NoticeQueue::instance().pending()) {
        const char *kind = n.kind == NoticeQueue::Kind::error ? "error"
            : n.kind == NoticeQueue::Kind::success            ? "success"
                                                              : "information";
        out.append({ n.title, n.message, QString::fromLatin1(kind) });
    }
    return out;
}

/// A reward store with a pool and a balance on a scripted backend that accepts payments and
/// creations, and the process's random numbers scripted.
struct DrawFixture
{
    StoreFixture f;
    SyncStatus status { f.app->outbox };
    RecordingRandom random;

    DrawFixture(const QStringList &pool, qint64 points)
    {
        Random::setInstance(&random);
        NoticeQueue::instance().clear();
        RewardPool p;
        p.rewards = pool;
        f.rewards->setRewardPool(p);
        f.todos->setPoints(points);
        f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 200, "777");
        f.backend.respond(u"POST"_s, u"/Reward"_s, 201, R"({"name":"x","id":1,"level":0,"owner":7})");
    }
    ~DrawFixture()
    {
        Random::setInstance(nullptr);
        NoticeQueue::instance().clear();
    }

    /// Draws, and lets the journal hand what it recorded to the backend.
    void draw(int price, bool isTen)
    {
        QCoro::waitFor(GachaHandler::_handleGacha(f.rewards, f.todos, price, isTen));
        QVERIFY(f.sendChanges());
    }

    QList<QByteArray> bodies(const QString &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const FakeBackend::Request &r : f.backend.requests()) {
            if (r.method == method && r.path == path)
                out.append(r.body);
        }
        return out;
    }
    QList<QByteArray> deductions() const { return bodies(u"POST"_s, u"/Reward/points/deduct"_s); }
    /// The names of the items asked for, in the order asked.
    QStringList created() const
    {
        QStringList names;
        for (const QByteArray &body : bodies(u"POST"_s, u"/Reward"_s))
            names.append(QJsonDocument::fromJson(body).object().value(u"name"_s).toString());
        return names;
    }

    /// Moves the test clock a millisecond at a time so resumed timelines run when they fall due.
    void run(qint64 ms)
    {
        for (qint64 i = 0; i < ms; ++i) {
            f.clock.advance(1);
            QCoreApplication::sendPostedEvents();
        }
    }
};

} // namespace

class TestGacha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    // A pool of n different texts gives each the chance 100 / n and this grade.
    void gradeOfAPoolOfDistinctTexts_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<double>("chance");
        QTest::addColumn<QString>("grade");
        QTest::newRow("1: 100 %") << 1 << 100.0 << u"N"_s;
        QTest::newRow("4: 25 %") << 4 << 25.0 << u"R"_s;
        QTest::newRow("10: 10 %") << 10 << 10.0 << u"SR"_s;
        QTest::newRow("11: 9.09 %") << 11 << 100.0 / 11 << u"SSR"_s;
        QTest::newRow("20: 5 %") << 20 << 5.0 << u"SSR"_s;
        QTest::newRow("21: 4.76 %") << 21 << 100.0 / 21 << u"SP"_s;
    }
    void gradeOfAPoolOfDistinctTexts()
    {
        QFETCH(int, texts);
        QFETCH(double, chance);
        QFETCH(QString, grade);
        const QStringList pool = distinctTexts(texts);
        QCOMPARE(GachaDraw::chanceOf(pool.last(), pool), chance);
        QCOMPARE(RewardRarityUtil::label(RewardRarityUtil::rarityForChance(chance)), grade);
    }

    // The bands are half-open: each lower bound belongs to the band above it.
    void bandEdges_data()
    {
        QTest::addColumn<double>("chance");
        QTest::addColumn<int>("rarity");
        QTest::newRow("0 % is N") << 0.0 << int(RewardRarity::n);
        QTest::newRow("below 0 is N") << -3.0 << int(RewardRarity::n);
        QTest::newRow("just above 0 is SP") << 0.01 << int(RewardRarity::sp);
        QTest::newRow("4.99 is SP") << 4.99 << int(RewardRarity::sp);
        QTest::newRow("5 is SSR") << 5.0 << int(RewardRarity::ssr);
        QTest::newRow("10 is SR") << 10.0 << int(RewardRarity::sr);
        QTest::newRow("3 of 20 (15 %) is R")
            << GachaDraw::chanceOf(u"a"_s, QStringList(3, u"a"_s) + distinctTexts(17)) << int(RewardRarity::r);
        QTest::newRow("29.99 is R") << 29.99 << int(RewardRarity::r);
        QTest::newRow("30 is N") << 30.0 << int(RewardRarity::n);
    }
    void bandEdges()
    {
        QFETCH(double, chance);
        QFETCH(int, rarity);
        QCOMPARE(int(RewardRarityUtil::rarityForChance(chance)), rarity);
    }

    void gradeColours()
    {
        QCOMPARE(RewardRarityUtil::color(RewardRarity::sp), QColor(0xB9, 0xA1, 0x70));
        QCOMPARE(RewardRarityUtil::badgeBackground(RewardRarity::n), QColor(0xF3, 0xF4, 0xF6));
        const QColor border = RewardRarityUtil::getBorderColor(RewardRarity::ssr);
        QCOMPARE(border.rgb(), QColor(0xC4, 0x8A, 0x8A).rgb());
        QCOMPARE(border.alpha(), 77); // 30 %
        // QML reads them by index; an index out of range reads as N.
        auto *util = RewardRarityUtil::create(nullptr, nullptr);
        QCOMPARE(util->labelAt(2), u"SR"_s);
        QCOMPARE(util->labelAt(9), u"N"_s);
    }

    void repeatedTextsWeighTheDraw()
    {
        const QStringList pool { u"奶茶"_s, u"电影"_s, u"奶茶"_s };
        QCOMPARE(QString::number(GachaDraw::chanceOf(u"奶茶"_s, pool), 'f', 1), u"66.7"_s);
        QCOMPARE(QString::number(GachaDraw::chanceOf(u"电影"_s, pool), 'f', 1), u"33.3"_s);
        QCOMPARE(RewardRarityUtil::rarityForChance(GachaDraw::chanceOf(u"电影"_s, pool)), RewardRarity::n);
        QCOMPARE(GachaDraw::chanceOf(u"奶茶"_s, {}), 0.0);

        // Each draw is a uniform index into the pool: the repeated text owns two of the three.
        RecordingRandom random;
        random.ints = { 0, 1, 2, 1 };
        const QList<GachaResult> results = GachaDraw::draw(pool, 4, random);
        QCOMPARE(random.bounds, (QList<int> { 3, 3, 3, 3 }));
        QCOMPARE(results.size(), 4);
        QCOMPARE(results.at(0).rewardName, u"奶茶"_s);
        QCOMPARE(results.at(1), (GachaResult { u"电影"_s, 100.0 / 3 }));
        QCOMPARE(results.at(2), (GachaResult { u"奶茶"_s, 200.0 / 3 }));
        QVERIFY(GachaDraw::draw({}, 10, random).isEmpty());
    }

    // The checks before anything is spent, and what a draw then pays and creates (no window:
    // the items are created at once).
    void priceCheck_data()
    {
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<int>("price");
        QTest::addColumn<bool>("isTen");
        QTest::addColumn<QList<QByteArray>>("deducted");
        QTest::addColumn<int>("created");
        QTest::addColumn<Notices>("shown");
        const QStringList one { u"奶茶"_s };
        QTest::newRow("points equal to the price")
            << one << qint64(5000) << 50 << false << QList<QByteArray> { "5000" } << 1 << Notices {};
        QTest::newRow("one hundredth short") << one << qint64(4999) << 50 << false << QList<QByteArray> {} << 0
                                             << Notices { { u"积分不足"_s, u"你需要 50 积分"_s, u"error"_s } };
        QTest::newRow("ten-fold at ten times the price")
            << one << qint64(50000) << 50 << true << QList<QByteArray> { "50000" } << 10 << Notices {};
        QTest::newRow("ten-fold one hundredth short")
            << one << qint64(49999) << 50 << true << QList<QByteArray> {} << 0
            << Notices { { u"积分不足"_s, u"你需要 500 积分"_s, u"error"_s } };
        QTest::newRow("price 0 passes with no points")
            << one << qint64(0) << 0 << true << QList<QByteArray> { "0" } << 10 << Notices {};
        QTest::newRow("empty pool") << QStringList() << qint64(99999) << 50 << false << QList<QByteArray> {} << 0
                                    << Notices { { u"奖池为空"_s, u"请先在 奖励池管理 中添加奖品"_s,
                                           u"information"_s } };
    }
    void priceCheck()
    {
        QFETCH(QStringList, pool);
        QFETCH(qint64, points);
        QFETCH(int, price);
        QFETCH(bool, isTen);
        QFETCH(QList<QByteArray>, deducted);
        QFETCH(int, created);
        QFETCH(Notices, shown);
        DrawFixture x(pool, points);
        x.draw(price, isTen);
        QCOMPARE(x.deductions(), deducted);
        QTRY_COMPARE(x.created().size(), created);
        QCOMPARE(notices(), shown);
        if (!deducted.isEmpty())
            QCOMPARE(x.f.todos->points(), 777); // the backend's new balance
    }

    // A draw is recorded whole before it shows: the backend's refusal of the payment takes it all
    // back; a backend out of reach keeps it for later.
    void aDrawTheBackendRefusesIsTakenBackWhole()
    {
        DrawFixture x({ u"奶茶"_s, u"电影"_s }, 90000);
        // The backend's state, to take the draw back to.
        x.f.backend.respond(u"GET"_s, u"/FocusItem/getmydataV2"_s, 200,
            snapshotJson("[]", 0, "[]", R"([{"id":1,"rewards":["奶茶","电影"]}])").replace("1250", "90000"));
        QCoro::waitFor(x.f.todos->fetchAllTodos());
        x.f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 400, R"({"error":"Insufficient points"})");
        LogCapture log;
        x.draw(50, true);
        QCOMPARE(x.deductions().size(), 1);
        QCOMPARE(x.created(), QStringList()); // never asked for
        QCOMPARE(x.f.todos->points(), 90000);
        QVERIFY(x.f.rewards->rewardItems().isEmpty());
        QCOMPARE(notices(), (Notices { { u"积分不足"_s, u"这次抽奖没有成功，积分和奖励都已退回"_s, u"error"_s } }));
        QCOMPARE(log.count(u"Error deducting points: Exception: Insufficient points"_s), 1);
    }

    void aDrawWaitsForABackendOutOfReach_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("no connection") << 0;
    }
    void aDrawWaitsForABackendOutOfReach()
    {
        QFETCH(int, status);
        DrawFixture x({ u"奶茶"_s, u"电影"_s }, 90000);
        x.f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, status, "123456");
        if (status == 0)
            GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        x.draw(50, true);
        QCOMPARE(x.f.todos->points(), 40000);
        QCOMPARE(x.f.rewards->rewardItems().size(), 10);
        QCOMPARE(x.created(), QStringList()); // behind the payment
        QCOMPARE(x.f.app->outbox->pending().size(), 11);
        QCOMPARE(notices(), Notices {});
    }

    void drawsUseTheInjectedRandomSourceAndCreateInDrawOrder()
    {
        DrawFixture x({ u"a"_s, u"b"_s, u"b"_s, u"c"_s }, 100000);
        x.random.ints = { 3, 0, 1, 2, 3, 3, 0, 0, 1, 2 };
        x.draw(50, true);
        QCOMPARE(x.random.bounds, QList<int>(10, 4));
        QTRY_COMPARE(x.created().size(), 10);
        QCOMPARE(x.created(),
            (QStringList { u"c"_s, u"a"_s, u"b"_s, u"b"_s, u"c"_s, u"c"_s, u"a"_s, u"a"_s, u"b"_s, u"b"_s }));
    }

    // The panel's texts follow the balance and the price preference; a second tap while a draw
    // is being paid for is ignored.
    void panel()
    {
        DrawFixture x({ u"奶茶"_s }, 128450);
        GachaPanelState panel;
        panel.setStore(x.f.todos);
        panel.setRewardStore(x.f.rewards);
        QCOMPARE(panel.pointsText(), u"当前 1285 pts"_s);
        x.f.todos->setPoints(149);
        QCOMPARE(panel.pointsText(), u"当前 1 pts"_s);
        QCOMPARE(panel.singleCostText(), u"-50 pts"_s);
        QCOMPARE(panel.tenCostText(), u"-500 pts"_s);
        AppSettings::instance().setLotteryPoints(20);
        QCOMPARE(panel.tenCostText(), u"-200 pts"_s);
        AppSettings::instance().setLotteryPoints(50);

        x.f.todos->setPoints(100000);
        x.f.backend.respond(u"POST"_s, u"/Reward/points/deduct"_s, 200, "95000", 200);
        // No window here, so no reveal holds the panel: the draw is recorded and over at once.
        panel.drawSingle();
        QVERIFY(!panel.drawing());
        QVERIFY(x.f.sendChanges());
        QCOMPARE(x.deductions(), QList<QByteArray> { "5000" });
        QTRY_COMPARE(x.created().size(), 1);
    }
};

// The reveal dialogs' timelines on the test clock.
class TestGachaReveal : public QObject
{
    Q_OBJECT

    struct Haptic
    {
        qint64 atMs;
        HapticFeedback::Kind kind;
        bool operator==(const Haptic &) const = default;
    };

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void singleRevealsAfterTheShake()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        GachaRevealState reveal;
        reveal.setResults({ { u"奶茶"_s, 7.5 } });
        QCOMPARE(reveal.rarities(), QList<int> { int(RewardRarity::ssr) });
        QSignalSpy closeRequests(&reveal, &GachaRevealState::closeRequested);
        QList<Haptic> haptics;
        connect(&HapticFeedback::instance(), &HapticFeedback::requested, &reveal, [&](HapticFeedback::Kind kind) {
            haptics.append({ clock.monotonicMs(), kind });
        });
        const qint64 t0 = clock.monotonicMs();

        reveal.start();
        reveal.tap();
        advance(clock, 256); // the motion steps every 16 ms
        QCOMPARE(reveal.shake(), 0.256);
        advance(clock, 743);
        QVERIFY(!reveal.isRevealed());
        QCOMPARE(reveal.resultScale(), 0.0);
        reveal.tap(); // before the reveal, taps do nothing
        QCOMPARE(closeRequests.count(), 0);
        advance(clock, 1);
        QVERIFY(reveal.isRevealed());
        QVERIFY(reveal.canClose());
        reveal.tap();
        QCOMPARE(closeRequests.count(), 1);
        // The result card springs past its size and settles by 1800 ms; then nothing moves.
        double largest = 0;
        for (int t = 0; t < 800; t += 16) {
            advance(clock, 16);
            largest = std::max(largest, reveal.resultScale());
        }
        advance(clock, 16);
        QVERIFY(largest > 1.0);
        QCOMPARE(reveal.resultScale(), 1.0);
        QCOMPARE(reveal.closeOpacity(), 1.0);
        QCOMPARE(clock.activeTimerCount(), 0);
        QCOMPARE(haptics,
            (QList<Haptic> {
                { t0, HapticFeedback::Kind::heavyImpact }, { t0 + 1000, HapticFeedback::Kind::selectionClick } }));
    }

    void tenCardsTurnOnTheirTimeline()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        GachaRevealState reveal;
        QList<GachaResult> results;
        for (int i = 0; i < 10; ++i)
            results.append({ u"r"_s + QString::number(i), 10 });
        reveal.setResults(results);
        QVERIFY(reveal.multi());
        QList<Haptic> haptics;
        connect(&HapticFeedback::instance(), &HapticFeedback::requested, &reveal, [&](HapticFeedback::Kind kind) {
            haptics.append({ clock.monotonicMs(), kind });
        });
        const qint64 t0 = clock.monotonicMs();

        reveal.start();
        advance(clock, 1199);
        QVERIFY(!reveal.isRevealed());
        advance(clock, 1);
        QVERIFY(reveal.isRevealed());
        advance(clock, 699);
        QCOMPARE(reveal.revealedCount(), 0);
        for (int card = 0; card < 10; ++card) {
            advance(clock, 1); // card starts turning at 1900 + 100 × card
            QCOMPARE(reveal.revealedCount(), card + 1);
            // It cannot be closed before the tenth card.
            QCOMPARE(reveal.canClose(), card == 9);
            if (card < 9)
                advance(clock, 99);
        }
        QCOMPARE(clock.monotonicMs() - t0, 2800);
        // Each card turns over 400 ms from its start; the last is done at 3200 ms.
        QCOMPARE(reveal.cardOpacities().mid(5, 5), (QList<double> { 1.0, 0.75, 0.5, 0.25, 0.0 }));
        QCOMPARE(reveal.cardOpacities().first(), 1.0);
        QCOMPARE(reveal.revealProgress(), 1.0);
        advance(clock, 400);
        QCOMPARE(reveal.cardOpacities(), QList<double>(10, 1.0));
        QCOMPARE(reveal.cardScales(), QList<double>(10, 1.0));
        QCOMPARE(reveal.closeOpacity(), 1.0);
        QCOMPARE(clock.activeTimerCount(), 0);
        const QList<Haptic> expected { { t0, HapticFeedback::Kind::heavyImpact },
            { t0 + 1200, HapticFeedback::Kind::selectionClick }, { t0 + 1900, HapticFeedback::Kind::mediumImpact },
            { t0 + 2200, HapticFeedback::Kind::mediumImpact }, { t0 + 2500, HapticFeedback::Kind::mediumImpact },
            { t0 + 2800, HapticFeedback::Kind::mediumImpact } };
        QCOMPARE(haptics, expected);
    }

    // The first frame of a dialog can take longer than its shake: the timeline waits for a frame
    // showing it (the second swap: the first may have been synced before the dialog opened).
    void aLateFirstFrameLosesNoShake()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        QQuickWindow window;
        QQuickItem overlay(window.contentItem());
        GachaRevealState reveal;
        reveal.setResults({ { u"奶茶"_s, 50 } });
        reveal.startWhenShown(&overlay);
        reveal.startWhenShown(&overlay); // opening twice waits once
        advance(clock, 1300); // compiling, grabbing the screens beneath
        QVERIFY(!reveal.started());
        Q_EMIT window.frameSwapped();
        advance(clock, 16);
        QVERIFY(!reveal.started());
        QCOMPARE(reveal.shake(), 0.0);
        Q_EMIT window.frameSwapped();
        Q_EMIT window.frameSwapped(); // later frames change nothing
        advance(clock, 1);
        QVERIFY(reveal.started());
        advance(clock, 512);
        QCOMPARE(reveal.shake(), 0.512);
        advance(clock, 487);
        QVERIFY(!reveal.isRevealed());
        advance(clock, 1); // the full second of shaking after the first frame
        QVERIFY(reveal.isRevealed());

        GachaRevealState windowless; // nothing to wait for
        windowless.setResults({ { u"奶茶"_s, 50 } });
        windowless.startWhenShown(nullptr);
        QVERIFY(windowless.started());
    }

    void aClosedRevealStopsTurning()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        auto reveal = std::make_unique<GachaRevealState>();
        reveal->setResults(QList<GachaResult>(10, { u"r"_s, 10 }));
        reveal->start();
        advance(clock, 2000);
        QCOMPARE(reveal->revealedCount(), 2);
        reveal->markClosed();
        advance(clock, 300);
        QCOMPARE(reveal->revealedCount(), 2);
        reveal.reset(); // gone mid-wait: the timeline ends quietly
        advance(clock, 1000);
    }

    // The whole draw in a window: the dialog holds until the tenth card and going back does not
    // close it early. The won items are asked for as soon as the draw is paid, so leaving (or
    // quitting) during the reveal loses nothing.
    void tenFoldDialogHoldsUntilTheLastCard()
    {
        DrawFixture x({ u"奶茶"_s, u"电影"_s }, 100000);
        x.random.ints = { 1, 0, 1, 0, 1, 0, 1, 0, 1, 1 };
        ViewHarness harness("Item { objectName: \"rewardsRoot\" }");
        QVERIFY(harness.ready());
        harness.root->setSize(QSizeF(420, 820)); // the window follows its root
        auto drawing = GachaHandler::_handleGacha(x.f.rewards, x.f.todos, 50, true);
        QQuickItem *layer = Navigator::instance().overlayLayer();
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = layer->findChild<QObject *>(u"multiGachaAnimationDialog"_s)));
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto *reveal = dialog->property("reveal").value<GachaRevealState *>();
        QVERIFY(reveal);
        QTRY_VERIFY(reveal->started()); // from its first frame on screen
        QCOMPARE(reveal->rewardNames().first(), u"电影"_s);
        QTRY_COMPARE(x.created().size(), 10);
        QCOMPARE(x.created().mid(0, 3), (QStringList { u"电影"_s, u"奶茶"_s, u"电影"_s }));

        const QPoint corner(8, 8);
        x.run(2799);
        QTest::mouseClick(harness.view.get(), Qt::LeftButton, {}, corner);
        QVERIFY(!Navigator::instance().pop()); // going back closes nothing yet
        QTest::qWait(200);
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!drawing.isReady());

        x.run(1);
        QCOMPARE(reveal->revealedCount(), 10);
        QTest::mouseClick(harness.view.get(), Qt::LeftButton, {}, corner);
        QTRY_VERIFY(drawing.isReady());
        QTRY_VERIFY(!layer->findChild<QObject *>(u"multiGachaAnimationDialog"_s));
        QCOMPARE(Navigator::instance().layerCount(), 0);
        QCOMPARE(x.created().size(), 10);
    }

    void singleDialogClosesOnATapOnceRevealed()
    {
        DrawFixture x({ u"奶茶"_s }, 5000);
        ViewHarness harness("Item {}");
        QVERIFY(harness.ready());
        auto drawing = GachaHandler::_handleGacha(x.f.rewards, x.f.todos, 50, false);
        QQuickItem *layer = Navigator::instance().overlayLayer();
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = layer->findChild<QObject *>(u"gachaAnimationDialog"_s)));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_VERIFY(dialog->property("reveal").value<GachaRevealState *>()->started());
        x.run(999);
        QTest::keyClick(harness.view.get(), Qt::Key_Escape);
        QTest::qWait(200);
        QVERIFY(!drawing.isReady());
        x.run(1);
        QTest::keyClick(harness.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(drawing.isReady());
        QCOMPARE(x.created(), QStringList { u"奶茶"_s });
    }

    // Signing out closes every layer, the reveal too: the draw ends instead of hanging.
    void aRevealClosedFromOutsideEndsTheDraw()
    {
        DrawFixture x({ u"奶茶"_s }, 5000);
        ViewHarness harness("Item {}");
        QVERIFY(harness.ready());
        auto drawing = GachaHandler::_handleGacha(x.f.rewards, x.f.todos, 50, false);
        QQuickItem *layer = Navigator::instance().overlayLayer();
        QTRY_VERIFY(layer->findChild<QObject *>(u"gachaAnimationDialog"_s));
        x.run(300);
        Navigator::instance().replaceAll(QVariant::fromValue(u"qrc:/qt/qml/Quendra/features/menu/MenuView.qml"_s));
        QTRY_VERIFY(drawing.isReady());
        QTRY_VERIFY(!layer->findChild<QObject *>(u"gachaAnimationDialog"_s));
    }

private:
    static void advance(FakeClock &clock, qint64 ms)
    {
        for (qint64 i = 0; i < ms; ++i) {
            clock.advance(1);
            QCoreApplication::sendPostedEvents();
        }
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestGacha t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestGachaReveal t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "test_gacha.moc"
