/*
 * Runs the same account in two processes and measures how long a change made in one window takes
 * to show in the other. The parent sets up the server and the account, starts a child that runs
 * otherWindow, and waits for its READY before touching anything. Then it strikes a step, adds,
 * renames and deletes a task, while the child waits for the same four changes in the same order
 * and prints a timed SEEN line for each. The order of the two slots' steps therefore has to stay
 * in agreement. Each slot skips itself in the process it is not meant for.
 */
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "journey.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

const auto kUser = u"mei"_s;
const auto kPassword = u"s3cret-pw"_s;
const auto kPhase = "other";
// From one window's action to the other window showing it.
constexpr qint64 kStrikeWithinMs = 2000;

qint64 nowMs()
{
    // Wall-clock time, because the two processes compare stamps; a timer started in one would mean
    // nothing in the other.
    return QDateTime::currentMSecsSinceEpoch();
}

TodoPtr storedTask(const QString &namePart)
{
    // Looks in this process's own store, which lets the child notice changes to tasks its open
    // screen does not show. Gives the first task whose name contains namePart, or null when there
    // is no store or no match.
    auto *store = StoreRegistry::instance().find<TodoController>();
    if (!store)
        return nullptr;
    for (const TodoPtr &todo : store->todos()) {
        if (todo->name.value_or(QString()).contains(namePart))
            return todo;
    }
    return nullptr;
}

} // namespace

/// One account open in two windows on two profiles: what one does shows in the other at once,
/// and a task deleted in one leaves the other's screen of it with a notice.
class JourneyTwoDevices : public QObject
{
    Q_OBJECT

    Journey j { u"two_devices"_s };
    const bool m_child = ChildJourney::isChild();

private Q_SLOTS:
    void initTestCase()
    {
        // The child joins the server and account the parent has made; signing up again here would
        // be a second attempt at the same user.
        if (m_child) {
            ChildJourney::adoptParentsMachine(j, 100);
            return;
        }
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(kUser, kPassword);
        QVERIFY(!token.isEmpty());
        // Two tasks, so that one can stay open in the child while the other is renamed.
        const QJsonArray tasks { taskRecord(u"📚 读书"_s, { u"📖 翻开书"_s, u"📄 读一页"_s, u"📕 合上书"_s }),
            taskRecord(u"🏃 跑步"_s, { u"👟 换鞋"_s, u"🚪 出门"_s }) };
        QCOMPARE(
            api->post(u"/FocusItem/list"_s, QJsonDocument(tasks).toJson(QJsonDocument::Compact), token).status, 200);
    }

    /// The other window (a child process): it keeps the reading task's screen open and says when
    /// it sees each change.
    void otherWindow()
    {
        if (!m_child)
            QSKIP("runs in the child process of changesInOneWindowShowInTheOther");
        STEP(launch());
        STEP(signIn(kUser, kPassword));
        // Both tasks have to be loaded before the reading one is opened by its bubble.
        STEP(waitUntil([&] { return j.findAll(u"taskBubble"_s).size() == 2; }, u"two bubbles"_s));
        STEP(click(j.bubble(u"📚"_s)));
        STEP(waitForScreen(u"todoView"_s));
        // The event stream is opened with the window; give it a moment to be held.
        QTest::qWait(1000);
        say("READY");

        STEP(waitUntil(
            [&] {
                QQuickItem *row = j.find(u"stepRow_0"_s);
                return row && row->property("isComplete").toBool();
            },
            u"the first step struck"_s, 30'000));
        say("SEEN struck");
        j.shot(u"other-struck"_s);

        STEP(waitUntil([&] { return storedTask(u"写周报"_s) != nullptr; }, u"the added task"_s, 30'000));
        say("SEEN added");

        STEP(waitUntil(
            [&] { return storedTask(u"晨跑"_s) != nullptr && !storedTask(u"跑步"_s); }, u"the edited name"_s, 30'000));
        say("SEEN edited");

        // The child clicks nothing after opening the task, so leaving this screen is the work of
        // the deletion elsewhere.
        STEP(waitUntil([&] { return j.screen() != u"todoView"_s; }, u"the deleted task's screen to close"_s, 30'000));
        STEP(waitUntil([&] { return j.noticeMessage().contains(u"删除"_s); }, u"the deletion notice"_s));
        say("SEEN left");
        j.shot(u"other-left"_s);
        j.quit();
    }

    void changesInOneWindowShowInTheOther()
    {
        if (m_child)
            QSKIP("the first window's part");
        // Started before this process launches its own window, so the child can load while nothing
        // changes yet.
        ChildJourney other(j, kPhase, u"otherWindow"_s);
        QVERIFY(other.started());
        // How long after since the other window said it saw what, or -1 when it never did.
        const auto seenAfter = [&](const char *what, qint64 since) -> qint64 {
            // The text after the prefix is the child's time stamp. With since at 1000 and a line
            // "SEEN struck 1350", the latency is 350 ms.
            const std::optional<QByteArray> at = other.waitForLine(QByteArray("SEEN ") + what + ' ', 30'000);
            if (!at)
                return -1;
            const qint64 latency = at->toLongLong() - since;
            qInfo("%s: shown in the other window after %lld ms", what, latency);
            return latency;
        };
        QVERIFY2(other.waitForLine("READY", 90'000), other.output().constData());

        STEP(launch());
        STEP(signIn(kUser, kPassword));
        STEP(waitUntil([&] { return j.findAll(u"taskBubble"_s).size() == 2; }, u"two bubbles"_s));

        // A step struck here is struck there.
        STEP(click(j.bubble(u"📚"_s)));
        STEP(waitForScreen(u"todoView"_s));
        QQuickItem *row = j.find(u"stepRow_0"_s);
        QVERIFY(row);
        // The tick is looked up inside its row, as the name alone does not say which step it
        // belongs to.
        STEP(click(row->findChild<QQuickItem *>(u"stepTick"_s)));
        const qint64 struck = seenAfter("struck", nowMs());
        QVERIFY2(struck >= 0 && struck <= kStrikeWithinMs, other.output().constData());
        STEP(click(u"todoViewBack"_s));
        STEP(waitForScreen(u"homeView"_s));

        // A task added here.
        j.ai().enqueue(FakeAiResponse::answer(u"📝,1"_s));
        STEP(click(u"startAddButton"_s));
        STEP(waitForItem(u"addTodoSheet"_s));
        STEP(type(u"addTodoField"_s, u"写周报"_s));
        STEP(click(u"addTodoButton"_s));
        // Taken before the wait for the sheet to go, so the time the sheet needs to close counts
        // towards the latency.
        const qint64 added = nowMs();
        STEP(waitForGone(u"addTodoSheet"_s));
        QVERIFY2(seenAfter("added", added) >= 0, other.output().constData());

        // A task renamed here.
        STEP(openTab(u"tasks"_s));
        STEP(click([&] { return moreButtonOf(u"跑步"_s); }, u"the running task's menu button"_s));
        STEP(waitForItem(u"todoMenu"_s));
        STEP(click(u"menuEdit"_s));
        STEP(waitForItem(u"editTodoSheet"_s));
        STEP(click(u"editTodoName"_s));
        // Selects the old name so that typing replaces it; otherwise the old text would stay and
        // the child, which waits for it to vanish, would never report the edit.
        STEP(key(Qt::Key_A, Qt::ControlModifier));
        STEP(typeKeys(u"晨跑"_s));
        STEP(click(u"editTodoSave"_s));
        const qint64 edited = nowMs();
        STEP(waitForGone(u"editTodoSheet"_s));
        QVERIFY2(seenAfter("edited", edited) >= 0, other.output().constData());

        // And the task open over there deleted here.
        STEP(click([&] { return moreButtonOf(u"读书"_s); }, u"the reading task's menu button"_s));
        STEP(waitForItem(u"todoMenu"_s));
        STEP(click(u"menuDelete"_s));
        QVERIFY2(seenAfter("left", nowMs()) >= 0, other.output().constData());
        j.shot(u"after-delete"_s);
        QVERIFY(other.process().waitForFinished(30'000));
        // A Qt Test program exits with a non-zero code when a check fails, so this brings the
        // child's own failures into this result.
        QCOMPARE(other.process().exitCode(), 0);
    }

private:
    void say(const char *line)
    {
        // The stamp goes last on the line, where seenAfter reads it.
        std::printf("%s %lld\n", line, nowMs());
        // Output to a pipe is buffered in blocks; without the flush the parent would get the line
        // late or only at exit.
        std::fflush(stdout);
    }
    QQuickItem *moreButtonOf(const QString &namePart) const
    {
        // Completed rows are passed over, so a finished task with a matching name is not picked;
        // null when no open one matches.
        for (QQuickItem *row : j.findAll(u"todoListItem"_s)) {
            if (row->property("name").toString().contains(namePart) && !row->property("completed").toBool())
                return row->findChild<QQuickItem *>(u"todoMoreButton"_s);
        }
        return nullptr;
    }
};

QTEST_MAIN(JourneyTwoDevices)
#include "journey_two_devices.moc"
