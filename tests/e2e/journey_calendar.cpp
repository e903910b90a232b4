#include "journey.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// The completed-task calendar from the more page: today's finished task is listed, and the top
/// bar's arrows step to yesterday (nothing done) and back, and so do the calendar's own chevrons
/// and day cells.
class JourneyCalendar : public QObject
{
    Q_OBJECT

    Journey j { u"calendar"_s };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(u"lin"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        // Finished a minute ago, so it is today's whatever the hour the run starts.
        const QString finished = QDateTime::currentDateTime().addSecs(-60).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
        const QJsonArray tasks { QJsonObject { { u"name"_s, u"🏃 晨跑"_s }, { u"id"_s, QJsonValue::Null },
            { u"status"_s, 0 }, { u"level"_s, 2 }, { u"subtasks"_s, QJsonValue::Null },
            { u"completeTime"_s, finished } } };
        QCOMPARE(
            api->post(u"/FocusItem/list"_s, QJsonDocument(tasks).toJson(QJsonDocument::Compact), token).status, 200);
    }

    void todaysCompletionAndTheDayArrows()
    {
        STEP(launch());
        STEP(signIn(u"lin"_s));
        STEP(openTab(u"more"_s));
        STEP(click(u"menuEntry_history"_s));
        STEP(waitForScreen(u"browser"_s));
        const QString today = j.textOf(u"browserTitle"_s);
        QVERIFY(!today.isEmpty());
        STEP(waitUntil([&] { return dayRow(u"🏃 晨跑"_s) != nullptr; }, u"today's completed task"_s));
        QVERIFY(!j.find(u"browserEmptyDay"_s));
        j.shot(u"today"_s);

        STEP(click(u"browserPreviousDay"_s));
        STEP(waitUntil([&] { return j.textOf(u"browserTitle"_s) != today; }, u"the day to go back"_s));
        STEP(waitForItem(u"browserEmptyDay"_s));
        QCOMPARE(j.textOf(u"browserEmptyDay"_s), u"今天没有完成任何任务哦！"_s);
        QVERIFY(j.findAll(u"browserDayRow"_s).isEmpty());
        j.shot(u"yesterday"_s);

        STEP(click(u"browserNextDay"_s));
        STEP(waitForText(u"browserTitle"_s, today));
        STEP(waitUntil([&] { return dayRow(u"🏃 晨跑"_s) != nullptr; }, u"today's task again"_s));
        QVERIFY(!j.find(u"browserEmptyDay"_s));
        j.shot(u"today-again"_s);

        // The day cells take clicks too: a week ago on the week before (nothing done), then today.
        const QDate now = QDate::currentDate();
        STEP(click(u"calendarPreviousPage"_s));
        STEP(click(u"calendarDay_"_s + now.addDays(-7).toString(Qt::ISODate)));
        STEP(waitForItem(u"browserEmptyDay"_s));
        QVERIFY(j.textOf(u"browserTitle"_s) != today);
        j.shot(u"week-ago"_s);

        STEP(click(u"calendarNextPage"_s));
        STEP(click(u"calendarDay_"_s + now.toString(Qt::ISODate)));
        STEP(waitForText(u"browserTitle"_s, today));
        STEP(waitUntil([&] { return dayRow(u"🏃 晨跑"_s) != nullptr; }, u"today's task from its cell"_s));
        j.shot(u"today-from-cell"_s);
    }

private:
    QQuickItem *dayRow(const QString &name) const
    {
        for (QQuickItem *row : j.findAll(u"browserDayRow"_s))
            if (row->property("name").toString() == name)
                return row;
        return nullptr;
    }
};

QTEST_MAIN(JourneyCalendar)
#include "journey_calendar.moc"
