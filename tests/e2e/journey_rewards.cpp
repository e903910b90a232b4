/*
 * Seeds an account with points over the server's API, then drives the window through the reward
 * pool, a single draw, a ten-fold draw and the use of one reward. The stages build on each other,
 * so the numbers form one ledger: the points go 600, 550, 50 while the inventory goes 0, 1, 11,
 * 10. The window is checked along the way and the server's own copy at the end.
 */
#include "journey.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// A user with points writes a reward pool, draws once and ten times, and uses a reward.
class JourneyRewards : public QObject
{
    Q_OBJECT

    Journey j { u"rewards"_s };
    const QStringList m_pool { u"看一集动画"_s, u"喝奶茶"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        // The points come from tasks finished before this journey starts.
        auto api = j.api();
        const QString token = api->signUp(u"mei"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        // 60000 hundredths are the 600 pts shown later: enough for one draw at 50 and a ten-fold
        // one at 500.
        QCOMPARE(api->post(u"/Reward/points"_s, "60000", token).status, 200); // in hundredths
    }

    void writePoolDrawAndUseAReward()
    {
        STEP(launch());
        STEP(signIn(u"mei"_s));

        STEP(openTab(u"rewards"_s));
        STEP(waitForText(u"gachaPoints"_s, u"当前 600 pts"_s));
        STEP(waitForItem(u"inventoryEmpty"_s));
        j.shot(u"rewards-empty"_s);
        STEP(click(u"gachaPoolRowArea"_s));
        STEP(waitForScreen(u"rewardPoolTab"_s));
        // A reward typed twice is twice as likely.
        STEP(type(u"rewardPoolInput"_s, m_pool.at(0) + u'\n' + m_pool.at(1) + u'\n' + m_pool.at(1)));
        STEP(click(u"rewardPoolAddButton"_s));
        STEP(waitForItem(u"rewardPoolRow_1"_s));
        // The three typed lines fold into two rows, and the reward typed twice comes first
        // although it was typed last.
        QCOMPARE(poolRows(), (QList<std::pair<QString, int>> { { m_pool.at(1), 2 }, { m_pool.at(0), 1 } }));
        j.shot(u"pool"_s);
        STEP(click(u"rewardPoolBack"_s));
        STEP(waitForScreen(u"homeView"_s));

        STEP(click(u"gachaSingleButton"_s));
        STEP(waitForItem(u"gachaAnimationDialog"_s));
        // The dialog exists before its reveal has ended, so the wait is on the hint's opacity and
        // not on the dialog.
        STEP(waitUntil([&] { return opaque(u"gachaCloseHint"_s); }, u"the single reveal to end"_s));
        QVERIFY2(m_pool.contains(j.textOf(u"gachaResultName"_s)), qPrintable(j.textOf(u"gachaResultName"_s)));
        j.shot(u"single-draw"_s);
        STEP(click(u"gachaDialogTapArea"_s));
        STEP(waitForGone(u"gachaAnimationDialog"_s));
        STEP(waitForText(u"gachaPoints"_s, u"当前 550 pts"_s));

        STEP(click(u"gachaTenButton"_s));
        STEP(waitForItem(u"multiGachaAnimationDialog"_s));
        STEP(waitUntil([&] { return opaque(u"multiGachaCloseButton"_s); }, u"the ten-fold reveal to end"_s));
        for (int card = 0; card < 10; ++card)
            QVERIFY2(j.find(u"gachaCard_"_s + QString::number(card)), qPrintable(QString::number(card)));
        j.shot(u"ten-fold-draw"_s);
        STEP(click(u"multiGachaCloseButton"_s));
        STEP(waitForGone(u"multiGachaAnimationDialog"_s));
        STEP(waitForText(u"gachaPoints"_s, u"当前 50 pts"_s));
        // One reward from the single draw and ten from the ten-fold one.
        STEP(waitUntil([&] { return inventoryCount() == 11; }, u"eleven rewards in the inventory"_s));
        j.shot(u"inventory"_s);

        STEP(click(u"inventoryUseButton"_s));
        STEP(waitUntil([&] { return inventoryCount() == 10; }, u"a reward to be used up"_s));
        j.shot(u"reward-used"_s);
        // The window's count can change before the server's, so the server is polled rather than
        // asked once.
        STEP(waitUntil([&] { return held().value(u"rewardItems"_s).toArray().size() == 10; },
            u"the server to hold ten rewards"_s));
        // 5000 hundredths are the 50 pts left after the draws: using a reward costs no points.
        QCOMPARE(held().value(u"user"_s).toObject().value(u"points"_s).toInteger(), 5000);
    }

private:
    bool opaque(const QString &name) const
    {
        // Being found is not enough: an item still fading in does not count, nor does one that is
        // missing.
        QQuickItem *item = j.find(name);
        return item && item->opacity() > 0.99;
    }
    /// The pool editor's rows as (reward, times in the pool).
    QList<std::pair<QString, int>> poolRows() const
    {
        // Rows are looked up by number from 0 until one is missing, so a gap in the numbering
        // would hide the rows after it.
        QList<std::pair<QString, int>> rows;
        for (int i = 0; QQuickItem *row = j.find(u"rewardPoolRow_"_s + QString::number(i)); ++i)
            rows.append({ row->property("text").toString(), row->property("count").toInt() });
        return rows;
    }
    /// Rewards in the inventory, over every group.
    int inventoryCount() const
    {
        // Equal rewards share a card, so the cards' counts are summed: cards of 7 and 4 make 11.
        int count = 0;
        for (int i = 0; QQuickItem *card = j.find(u"inventoryCard_"_s + QString::number(i)); ++i)
            count += card->property("count").toInt();
        return count;
    }
    QJsonObject held() { return j.snapshot(u"mei"_s, u"s3cret-pw"_s); }
};

QTEST_MAIN(JourneyRewards)
#include "journey_rewards.moc"
