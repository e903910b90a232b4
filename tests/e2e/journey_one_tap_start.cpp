#include "journey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// The one-tap start with a task typed on the spot: the AI tags it and breaks it down, focus mode
/// takes its place, and the victory leads back to the home screen.
class JourneyOneTapStart : public QObject
{
    Q_OBJECT

    Journey j { u"one_tap_start"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        // An open task to be offered, so the typed one is chosen over a drawn card.
        const QString token = j.signUp(u"tao"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        QVERIFY2(j.addTasks(token, { u"📝 写周报"_s }), qPrintable(j.failure()));
    }

    void typedTaskIsBrokenDownFoughtAndCollected()
    {
        STEP(launch());
        STEP(signIn(u"tao"_s));
        STEP(waitUntil([&] { return j.bubble(u"📝"_s) != nullptr; }, u"the open task's bubble"_s));
        j.shot(u"home"_s);

        STEP(click(u"startButtonArea"_s));
        STEP(waitForScreen(u"emergencyStartView"_s));
        STEP(waitForText(u"optionName"_s, u"写周报"_s));
        QVERIFY(!j.find(u"taskOption1"_s));
        j.shot(u"choice"_s);

        j.ai().enqueue(FakeAiResponse::answer(u"🧹,2"_s));
        j.ai().enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"🧻 扔掉废纸\n📚 书"_s),
            FakeAiResponse::chunk(u"放回书架\n🧽 擦桌面"_s) }));
        STEP(type(u"newTaskInput"_s, u"整理书桌\n"_s));
        STEP(waitForScreen(u"focusView"_s));
        QCOMPARE(j.ai().requests.size(), 2);
        QVERIFY(j.ai().requests.at(0).body.contains("整理书桌"));
        QVERIFY(j.ai().requests.at(1).body.contains("整理书桌"));
        j.shot(u"focus"_s);

        STEP(strikeAll({ u"扔掉废纸"_s, u"书放回书架"_s, u"擦桌面"_s }));
        QCOMPARE(j.textOf(u"victoryTaskName"_s), u"成功启动任务 🧹 整理书桌"_s);
        j.shot(u"victory"_s);

        STEP(click(u"claimButton"_s));
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitUntil(
            [&] {
                QQuickItem *done = j.bubble(u"🧹"_s);
                return done && done->property("completed").toBool();
            },
            u"the typed task's bubble, completed"_s));
        QQuickItem *untouched = j.bubble(u"📝"_s);
        QVERIFY(untouched && !untouched->property("completed").toBool());
        j.shot(u"back-home"_s);

        // What the server keeps: the task as tagged, its steps struck and itself completed.
        const QJsonArray todos = j.snapshot(u"tao"_s, u"s3cret-pw"_s).value(u"items"_s).toArray();
        QJsonObject typed;
        for (const QJsonValue &todo : todos)
            if (todo[u"name"_s].toString() == u"🧹 整理书桌"_s)
                typed = todo.toObject();
        QVERIFY2(!typed.isEmpty(), QJsonDocument(todos).toJson().constData());
        QCOMPARE(typed[u"level"_s].toInt(), 2);
        QVERIFY(!typed[u"completeTime"_s].isNull());
        const QJsonArray steps = typed[u"subtasks"_s].toArray();
        QCOMPARE(steps.size(), 3);
        for (const QJsonValue &step : steps)
            QVERIFY(step[u"isComplete"_s].toBool());
    }
};

QTEST_MAIN(JourneyOneTapStart)
#include "journey_one_tap_start.moc"
