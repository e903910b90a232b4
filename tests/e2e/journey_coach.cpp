#include "journey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// The procrastination coach from the "more" menu: a listed task put off out of reluctance, the
/// breathing exercise left early, the two-minute promise and focus mode on that task.
///
/// Each question types out at 100 ms a character, blinks and pauses before its options take taps:
/// this path's five questions (about 100 characters) keep the run waiting some 19 s.
class JourneyCoach : public QObject
{
    Q_OBJECT

    Journey j { u"coach"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(u"yu"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        // A task already broken down, so focus mode has a monster to show.
        const QJsonArray tasks { QJsonObject { { u"name"_s, u"📖 背单词"_s }, { u"id"_s, QJsonValue::Null },
            { u"status"_s, 0 }, { u"level"_s, 2 },
            { u"subtasks"_s, QJsonArray { step(u"📘 打开单词书"_s), step(u"✏️ 默写十个"_s) } } } };
        QCOMPARE(
            api->post(u"/FocusItem/list"_s, QJsonDocument(tasks).toJson(QJsonDocument::Compact), token).status, 200);
    }

    void fromTheMenuThroughBreathingToFocus()
    {
        STEP(launch());
        STEP(signIn(u"yu"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_coach"_s));
        STEP(waitForScreen(u"questionPage"_s));
        STEP(waitUntil(
            [&] { return coach(u"questionText"_s).startsWith(u"你有 1 个待办事项"_s); }, u"the opening question"_s));
        j.shot(u"coach"_s);

        QVERIFY2(choose(u"是的，在任务列表中"_s), qPrintable(j.failure()));
        STEP(waitUntil([&] { return coach(u"pageName"_s) == u"SelectView"_s; }, u"the task list"_s));
        STEP(waitForItem(u"selectRow_0"_s));
        QVERIFY(!j.find(u"selectRow_1"_s));
        QCOMPARE(j.find(u"selectRow_0"_s)->property("modelData").toString(), u"📖 背单词"_s);
        STEP(click(u"selectRow_0"_s));
        STEP(waitUntil([&] { return coach(u"pageName"_s) == u"ProcrastinationTypeView"_s; }, u"the why question"_s));
        QVERIFY2(coach(u"questionText"_s).contains(u"📖 背单词"_s), qPrintable(coach(u"questionText"_s)));
        j.shot(u"why"_s);

        QVERIFY2(choose(u"我不想做！"_s), qPrintable(j.failure()));
        STEP(waitUntil([&] { return coach(u"pageName"_s) == u"LagView"_s; }, u"the advice to breathe"_s));
        QVERIFY2(choose(u"好的，我会进行深呼吸"_s), qPrintable(j.failure()));
        STEP(waitForScreen(u"breathingPage"_s));
        STEP(waitUntil([&] { return !j.textOf(u"breathingStage"_s).isEmpty(); }, u"a breathing stage"_s));
        j.shot(u"breathing"_s);
        // Left early: the coach carries on all the same.
        STEP(click(u"breathingBack"_s));
        STEP(waitForScreen(u"questionPage"_s));
        STEP(waitUntil([&] { return coach(u"pageName"_s) == u"LagView2"_s; }, u"the two-minute promise"_s));
        j.shot(u"promise"_s);

        QVERIFY2(choose(u"好的,我承诺，我立刻开始行动，从两分钟开始"_s), qPrintable(j.failure()));
        STEP(waitForScreen(u"focusView"_s));
        STEP(waitForText(u"monsterName"_s, u"打开单词书"_s));
        j.shot(u"focus"_s);
        // The promise pays a small reward.
        STEP(waitUntil([&] { return points() > 0; }, u"the small reward on the server"_s));
    }

private:
    static QJsonObject step(const QString &content)
    {
        return { { u"id"_s, QJsonValue::Null }, { u"content"_s, content }, { u"isComplete"_s, false },
            { u"subtasks"_s, QJsonValue::Null } };
    }
    /// A property of the coach's dialogue.
    QString coach(const char *property) const
    {
        QQuickItem *page = j.find(u"questionPage"_s);
        QObject *state = page ? page->property("pageState").value<QObject *>() : nullptr;
        return state ? state->property(property).toString() : QString();
    }
    QString coach(const QString &property) const { return coach(property.toLatin1().constData()); }
    /// Clicks the option with this label once the question is typed out.
    bool choose(const QString &label)
    {
        return j.click([&] { return option(label); }, u"option "_s + label);
    }
    /// The option button with this label (null while the page has no such option).
    QQuickItem *option(const QString &label) const
    {
        QQuickItem *page = j.find(u"questionPage"_s);
        QObject *state = page ? page->property("pageState").value<QObject *>() : nullptr;
        const qsizetype index = state ? state->property("options").toStringList().indexOf(label) : -1;
        return index < 0 ? nullptr : j.find(u"option_"_s + QString::number(index));
    }
    qint64 points()
    {
        return j.snapshot(u"yu"_s, u"s3cret-pw"_s).value(u"user"_s).toObject().value(u"points"_s).toInteger();
    }
};

QTEST_MAIN(JourneyCoach)
#include "journey_coach.moc"
