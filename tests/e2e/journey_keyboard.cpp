/*
 * Drives the app by key presses through one user's session, checking each screen as it appears
 * and, at the end of the first test, what the backend holds. Qt Test runs the slots in the order
 * they are declared, and the second test builds on the first: it uses the account, the token and
 * the finished task left behind. Both share one Journey, which launches the app, plays the AI's
 * answers and reads the backend. An AI answer has to be queued before the key that triggers its
 * request.
 */
#include "journey.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra::test;

/// The day's path without a mouse: sign in, add a task, open it from the list, break it down
/// and strike its steps in focus mode (one by Space, the rest by holding Space), with the
/// shortcut sheet and Esc on the way.
class JourneyKeyboard : public QObject
{
    Q_OBJECT

    Journey j { u"keyboard"_s };

private Q_SLOTS:
    void initTestCase() { QVERIFY2(j.setUp(), qPrintable(j.failure())); }

    // Key presses land on whatever holds the focus, so the test waits for the expected field or
    // screen before it types. Without those waits a key could reach the screen that is just
    // leaving.
    void signInAddOpenStrikeWithKeysOnly()
    {
        m_token = j.signUp(u"kai"_s, u"s3cret-pw"_s);
        QVERIFY(!m_token.isEmpty());
        STEP(launch());
        STEP(waitForScreen(u"loginView"_s));
        STEP(waitForFocus(u"loginUserName"_s));
        STEP(typeKeys(u"kai"_s));
        STEP(key(Qt::Key_Tab));
        STEP(waitForFocus(u"loginPassword"_s));
        STEP(typeKeys(u"s3cret-pw"_s));
        j.shot(u"sign-in"_s);
        STEP(key(Qt::Key_Return));
        STEP(waitForScreen(u"homeView"_s));
        STEP(waitForItem(u"startEmptyState"_s));

        STEP(key(Qt::Key_F1));
        STEP(waitForItem(u"shortcutsSheet"_s));
        QTest::qWait(300); // the sheet rises
        j.shot(u"shortcuts"_s);
        STEP(key(Qt::Key_Escape));
        STEP(waitForGone(u"shortcutsSheet"_s));
        // A closing sheet holds the keys until it has slid away.
        QTest::qWait(400);

        // One line for the one task about to be typed: its emoji, then its level.
        j.ai().enqueue(FakeAiResponse::answer(u"📚,3"_s));
        STEP(key(Qt::Key_N, Qt::ControlModifier));
        STEP(waitForItem(u"addTodoSheet"_s));
        STEP(waitForFocus(u"addTodoField"_s));
        STEP(typeKeys(u"读书二十分钟"_s));
        j.shot(u"add-task"_s);
        STEP(key(Qt::Key_Return));
        STEP(waitForGone(u"addTodoSheet"_s));
        QTest::qWait(400);
        STEP(waitUntil([&] { return j.findAll(u"taskBubble"_s).size() == 1; }, u"the new task's bubble"_s));

        // The page can be found while it is still sliding in, so its left edge is compared with
        // the home view's in scene coordinates. Less than half a pixel apart counts as settled.
        STEP(key(Qt::Key_2, Qt::ControlModifier));
        STEP(waitUntil(
            [&] {
                QQuickItem *page = j.find(u"homePage_tasks"_s);
                return page
                    && qAbs(page->mapToScene(QPointF(0, 0)).x() - j.find(u"homeView"_s)->mapToScene(QPointF(0, 0)).x())
                    < 0.5;
            },
            u"the task list to settle"_s));
        STEP(key(Qt::Key_Down));
        // Return opens the current row, so the highlight has to show before it is pressed.
        STEP(waitUntil(
            [&] {
                QQuickItem *ring = j.find(u"currentRowRing"_s);
                return ring && ring->isVisible();
            },
            u"the current row's highlight"_s));
        j.shot(u"current-row"_s);
        STEP(key(Qt::Key_Return));
        STEP(waitForScreen(u"todoView"_s));
        // Esc goes back one screen, and Enter opens the same row again.
        STEP(key(Qt::Key_Escape));
        STEP(waitForScreen(u"homeView"_s));
        STEP(key(Qt::Key_Return));
        STEP(waitForScreen(u"todoView"_s));
        STEP(waitForText(u"todoViewName"_s, u"📚 读书二十分钟"_s));

        // Two steps arrive in the first chunk and the third, with no closing newline, in the
        // second. Rows count from 0, so stepRow_2 appearing means all three were read.
        j.ai().enqueue(FakeAiResponse::sse(
            { FakeAiResponse::chunk(u"📖 翻开书\n📄 读完第一页\n"_s), FakeAiResponse::chunk(u"🕒 再读十五分钟"_s) }));
        STEP(tabTo(u"breakButtonStart"_s));
        j.shot(u"focus-ring"_s);
        STEP(key(Qt::Key_Space));
        STEP(waitForItem(u"stepRow_2"_s));
        STEP(tabTo(u"todoViewFocus"_s));
        STEP(key(Qt::Key_Return));
        STEP(waitForScreen(u"focusView"_s));
        STEP(waitForText(u"monsterName"_s, u"翻开书"_s));
        j.shot(u"focus"_s);

        // A tap of Space strikes one step; holding it for the long-press time strikes the rest.
        STEP(key(Qt::Key_Space));
        STEP(waitForText(u"monsterName"_s, u"读完第一页"_s));
        // One of the three steps is already struck, so this hold has two left to finish before the
        // claim button can appear.
        STEP(holdKey(Qt::Key_Space, 800));
        STEP(waitForItem(u"claimButton"_s));
        // The claim button can be there while the victory is still growing; the picture waits for
        // full scale.
        STEP(waitUntil(
            [&] {
                QQuickItem *victory = j.find(u"focusVictory"_s);
                return victory && victory->scale() == 1.0;
            },
            u"the victory to scale in"_s));
        j.shot(u"victory"_s);
        STEP(key(Qt::Key_Space));
        STEP(waitForScreen(u"homeView"_s));

        const QJsonObject held = j.snapshot(u"kai"_s, u"s3cret-pw"_s);
        const QJsonArray todos = held.value(u"items"_s).toArray();
        QCOMPARE(todos.size(), 1);
        const QJsonObject task = todos.at(0).toObject();
        QVERIFY(!task.value(u"completeTime"_s).isNull());
        for (const QJsonValue step : task.value(u"subtasks"_s).toArray())
            QVERIFY(step.toObject().value(u"isComplete"_s).toBool());
        j.shot(u"done"_s);
    }

    // A maximised 1920 × 1080 window: the screens stay a centred column.
    void wideWindow()
    {
        QVERIFY(!m_token.isEmpty());
        // These go straight to the backend, so the app is restarted to load them. No sign-in
        // follows the launch: the session from the first test is expected to survive the quit.
        QVERIFY(
            j.addTasks(m_token, { u"🧘 冥想十分钟"_s, u"📝 写周报"_s, u"🛒 买菜"_s, u"📞 给妈妈打电话"_s }));
        j.quit();
        STEP(launch());
        STEP(waitForScreen(u"homeView"_s));
        j.window()->resize(1920, 1080);
        // Four added tasks and the finished one from the first test, which keeps its bubble, make
        // five.
        STEP(waitUntil([&] { return j.findAll(u"taskBubble"_s).size() == 5; }, u"the tasks' bubbles"_s));
        QQuickItem *stack = j.find(u"navigationStack"_s);
        QVERIFY(stack);
        // A 600 wide column in a 1920 wide window leaves 1320, so its left edge belongs at 660.
        QCOMPARE(stack->width(), 600.0);
        QCOMPARE(stack->mapToScene(QPointF(0, 0)).x(), (1920.0 - 600.0) / 2);
        j.shot(u"wide-home"_s);

        STEP(key(Qt::Key_2, Qt::ControlModifier));
        STEP(waitUntil([&] { return j.findAll(u"todoListItem"_s).size() == 5; }, u"the list's rows"_s));
        QTest::qWait(400);
        j.shot(u"wide-list"_s);
        STEP(key(Qt::Key_Down));
        STEP(key(Qt::Key_Return));
        STEP(waitForScreen(u"todoView"_s));
        j.shot(u"wide-detail"_s);
        j.quit();
    }

private:
    // Set by the first test and needed by wideWindow(), which stops at once if it is empty.
    QString m_token;
};

QTEST_MAIN(JourneyKeyboard)
#include "journey_keyboard.moc"
