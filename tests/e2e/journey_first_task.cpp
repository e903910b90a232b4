#include "journey.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// A new user's first finished task: register, sign in, add three tasks the AI tags, break one
/// down, fight its steps in focus mode and collect the points on the start page.
class JourneyFirstTask : public QObject
{
    Q_OBJECT

    Journey j { u"first_task"_s };

private Q_SLOTS:
    void initTestCase() { QVERIFY2(j.setUp(), qPrintable(j.failure())); }

    void registerAddBreakDownFocusCollect()
    {
        STEP(launch());
        STEP(waitForScreen(u"loginView"_s));
        j.shot(u"sign-in"_s);

        STEP(click(u"openRegisterAction"_s));
        STEP(waitForScreen(u"registerView"_s));
        STEP(type(u"registerUserName"_s, u"lin"_s));
        STEP(type(u"registerPassword"_s, u"s3cret-pw"_s));
        STEP(type(u"registerConfirmation"_s, u"s3cret-pw"_s));
        j.shot(u"register"_s);
        STEP(click(u"registerButton"_s));
        STEP(signIn(u"lin"_s));
        STEP(waitForItem(u"startEmptyState"_s));
        j.shot(u"home-empty"_s);

        // The tagging answer: one emoji and level per line, in the order the tasks were typed.
        j.ai().enqueue(FakeAiResponse::answer(u"📚,3\n🏃,2\n🧺,1"_s));
        STEP(click(u"startAddButton"_s));
        STEP(waitForItem(u"addTodoSheet"_s));
        STEP(type(u"addTodoField"_s, u"读书二十分钟\n跑步\n洗衣服"_s));
        j.shot(u"add-tasks"_s);
        STEP(click(u"addTodoButton"_s));
        STEP(waitForGone(u"addTodoSheet"_s));
        QCOMPARE(j.ai().requests.size(), 1);
        QVERIFY(j.ai().requests.at(0).body.contains("读书二十分钟\\n跑步\\n洗衣服"));
        QStringList tagged { u"📚"_s, u"🏃"_s, u"🧺"_s };
        tagged.sort();
        STEP(waitUntil([&] { return bubbleEmojis() == tagged; }, u"a bubble per tagged task"_s));
        j.shot(u"tagged-tasks"_s);

        STEP(click(j.bubble(u"📚"_s)));
        STEP(waitForScreen(u"todoView"_s));
        STEP(waitForText(u"todoViewName"_s, u"📚 读书二十分钟"_s));
        j.ai().enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"📖 翻开书\n"_s),
            FakeAiResponse::chunk(u"📄 读完第一页\n🕒 再读"_s), FakeAiResponse::chunk(u"十五分钟"_s) }));
        STEP(click(u"breakButtonStart"_s));
        STEP(waitForItem(u"stepRow_2"_s));
        QCOMPARE(j.textOf(u"stepRow_0"_s), u"📖 翻开书"_s);
        QCOMPARE(j.textOf(u"stepRow_2"_s), u"🕒 再读十五分钟"_s);
        j.shot(u"broken-down"_s);

        STEP(click(u"todoViewFocus"_s));
        STEP(waitForScreen(u"focusView"_s));
        j.shot(u"focus"_s);
        // Each step is a monster: its emoji the face, the rest its name.
        STEP(strikeAll({ u"翻开书"_s, u"读完第一页"_s, u"再读十五分钟"_s }));
        j.shot(u"victory"_s);

        STEP(click(u"claimButton"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitForItem(u"pointCard"_s));
        QCOMPARE(j.textOf(u"pointCardComboTag"_s), u"1连击"_s);
        const QJsonObject held = j.snapshot(u"lin"_s, u"s3cret-pw"_s);
        const qint64 balance = held.value(u"user"_s).toObject().value(u"points"_s).toInteger();
        // In hundredths: three strikes pay a point each, the completion more.
        QVERIFY2(balance > 300, qPrintable(QString::number(balance)));
        STEP(waitForText(u"pointCardTotal"_s, u"%1.%2"_s.arg(balance / 100).arg(balance % 100, 2, 10, QChar(u'0'))));
        QVERIFY(j.find(u"startPage"_s));
        j.shot(u"points"_s);
        STEP(waitForText(u"comboCountdownCount"_s, u"1"_s));
        QQuickItem *finished = j.bubble(u"📚"_s);
        QVERIFY(finished && finished->property("completed").toBool());
        STEP(waitForGone(u"pointCard"_s));
        j.shot(u"combo"_s);
    }

private:
    /// The emojis of the start page's bubbles, sorted.
    QStringList bubbleEmojis() const
    {
        QStringList emojis;
        for (QQuickItem *b : j.findAll(u"taskBubble"_s))
            emojis.append(b->property("emoji").toString());
        emojis.sort();
        return emojis;
    }
};

QTEST_MAIN(JourneyFirstTask)
#include "journey_first_task.moc"
