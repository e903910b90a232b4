/*
 * Drives the client's stores against a real server process and checks both their own state and
 * what comes back from the server. StoreFixture builds a fresh set of stores for each test, while
 * the server and its database are shared. Edits to tasks and templates show in the stores first
 * and reach the server with sendChanges, so server ids and refusals are checked after that call.
 * The second test relies on the first having run, since it aims at a task that the first user
 * created.
 */
#include "log_capture.h"
#include "net/backend_error.h"
#include "server_process.h"
#include "store_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Builds a task without an id; the id is given after it is handed to the store.
TodoPtr newTodo(const QString &name, int index)
{
    auto t = std::make_shared<Todo>();
    t->name = name;
    t->content = QString();
    t->level = 1;
    t->createTime = Clock::instance().now();
    t->status = 0;
    t->index = index;
    t->color = u"4293037196"_s;
    return t;
}

// Turns a refused deduction into its text so that it can be compared; an empty string means it
// succeeded. Only BackendError is caught, and the controller must outlive the task.
QCoro::Task<QString> deductionFailure(RewardController *rewards, qint64 points)
{
    try {
        co_await rewards->deductPoints(points);
    } catch (const BackendError &error) {
        co_return error.text();
    }
    co_return QString();
}

} // namespace

/// The stores against the real reference backend: one user's day from sign-up to the snapshot.
class TestStoresOnServer : public QObject
{
    Q_OBJECT

    ServerProcess m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void aDayOfOneUser()
    {
        StoreFixture f;
        // Set before the first request, as the fixture is not told about this test's server.
        GlobalConfig::instance().setBackendUrl(m_server.url());
        QVERIFY(QCoro::waitFor(f.auth->registerUser(u"amy"_s, u"s3cret-pw"_s)));
        QVERIFY(!QCoro::waitFor(f.auth->registerUser(u"amy"_s, u"other"_s))); // name taken
        QVERIFY(!QCoro::waitFor(f.auth->login(u"amy"_s, u"wrong"_s)));
        QVERIFY(QCoro::waitFor(f.auth->login(u"amy"_s, u"s3cret-pw"_s)));

        // Create, then edit the steps of one task.
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ newTodo(u"🧹 打扫"_s, 1), newTodo(u"📖 读书"_s, 1) })));
        // Both tasks are listed before anything is sent.
        QCOMPARE(f.todos->todos().size(), 2);
        QVERIFY(f.sendChanges());
        const TodoPtr sweep = f.todos->todos()[0];
        // Checked after sending, because a task can carry a local id until the server has
        // answered.
        QVERIFY(sweep->id && !isLocalId(*sweep->id)); // the server's id
        QCOMPARE(sweep->color, u"4293037196"_s);
        // The second step is made complete; the snapshot further down must bring that mark back.
        sweep->subtasks = SubtaskList { Subtask::make(u"拿起扫把"_s), Subtask::make(u"扫一角"_s, true) };
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(sweep)));
        const TodoPtr read = f.todos->todos()[1];
        QVERIFY(QCoro::waitFor(f.todos->updateIndex({ { *read->id, 0 }, { *sweep->id, 1 } })));
        QVERIFY(QCoro::waitFor(f.todos->setFocusTodo(*read->id)));

        // Points, pool, inventory, tips, templates.
        QCoro::waitFor(f.todos->smallReward({ .min = 1500, .max = 1500 }));
        QCOMPARE(f.todos->points(), 1500);
        // 2000 is more than the 1500 at hand. The refusal must leave the balance alone: the next
        // deduction of 500 returns 1000.
        QCOMPARE(QCoro::waitFor(deductionFailure(f.rewards.get(), 2000)), u"Exception: Insufficient points"_s);
        QCOMPARE(QCoro::waitFor(f.rewards->deductPoints(500)), 1000);
        // The same reward appears twice on purpose. Duplicates are kept, so the pool has three
        // entries.
        QCoro::waitFor(f.rewards->createOrUpdateRewardPool({ u"奶茶"_s, u"奶茶"_s, u"电影"_s }));
        QCOMPARE(f.rewards->poolRewards().size(), 3);
        QCoro::waitFor(f.rewards->createRewardItem(u"奶茶"_s));
        QCOMPARE(f.rewards->rewardItems().size(), 1);
        QCOMPARE(QCoro::waitFor(f.rewards->setTips({ Tip { u"先做五分钟"_s, u"好"_s } })).size(), 1);
        TodoTemplate morning;
        morning.name = u"晨跑"_s;
        morning.subtasks = { u"换鞋"_s };
        morning.index = 2;
        QCoro::waitFor(f.templates->addTemplate(morning));
        morning.name = u"夜跑"_s;
        // A lower index than the first template's 2, so the one added later comes first in the
        // list.
        morning.index = 1;
        QCoro::waitFor(f.templates->addTemplate(morning));
        QCOMPARE(f.templates->templates().size(), 2);
        QCOMPARE(f.templates->templates()[0].name, u"夜跑"_s);
        const qint64 night = *f.templates->templates()[0].id;
        const qint64 run = *f.templates->templates()[1].id;
        QCoro::waitFor(f.templates->reorderTemplates({ run, night }));
        QVERIFY(f.sendChanges());
        QVERIFY(f.app->outbox->refusedEntries().isEmpty());
        // Loading again shows that the new order was stored, not just changed in memory.
        QCoro::waitFor(f.templates->loadTemplates());
        QCOMPARE(f.templates->templates()[0].name, u"晨跑"_s);

        // Complete one task today; the snapshot brings back everything, in its forms.
        read->completeTime = Clock::instance().now();
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(read)));
        QVERIFY(f.sendChanges());
        // Starts right before the fetch, so only lines logged from here on are searched.
        LogCapture log;
        QCoro::waitFor(f.todos->fetchAllTodos());
        QVERIFY2(!log.lines.join(u'\n').contains(u"Error"_s), qPrintable(log.lines.join(u'\n')));
        QCOMPARE(f.todos->todos().size(), 2);
        // Looked up again by id, so the checks read what the store holds after the fetch and not
        // the earlier object.
        const TodoPtr sweepAgain = f.todos->findById(*sweep->id);
        QCOMPARE(sweepAgain->subtasks->size(), 2);
        QVERIFY(sweepAgain->subtasks->at(1)->isComplete);
        QCOMPARE(sweepAgain->index, 1);
        QVERIFY(!f.todos->hasFocusTodo()); // the focus task is completed now
        QCOMPARE(f.todos->points(), 1000);
        QCOMPARE(f.todos->tips().size(), 1);
        QCOMPARE(f.rewards->poolRewards().size(), 3);
        QCOMPARE(f.rewards->rewardItems().size(), 1);
        QCOMPARE(GlobalConfig::instance().currentUser()->name, u"amy"_s);
        // The locally saved data must not contain the password.
        QVERIFY(!f.prefs.values.value(u"todo_data"_s).toString().contains(u"s3cret"_s));
        // A missing result counts as an empty list and so fails the comparison.
        QCOMPARE(QCoro::waitFor(f.todos->getCompletedTodos()).value_or(TodoList()).size(), 1);

        QVERIFY(QCoro::waitFor(f.auth->updateUserDescription(u"夜猫子"_s)));
        QCOMPARE(GlobalConfig::instance().currentUser()->description, u"夜猫子"_s);
    }

    void anotherUserSeesNothingOfTheFirst()
    {
        // New stores, but the same server that still holds the first user's data.
        StoreFixture f;
        GlobalConfig::instance().setBackendUrl(m_server.url());
        QVERIFY(QCoro::waitFor(f.auth->registerUser(u"bob"_s, u"pw-bob-123"_s)));
        QVERIFY(QCoro::waitFor(f.auth->login(u"bob"_s, u"pw-bob-123"_s)));
        QCoro::waitFor(f.todos->fetchAllTodos());
        QVERIFY(f.todos->todos().isEmpty());
        QCOMPARE(f.todos->points(), 0);
        QVERIFY(f.templates->templates().isEmpty());
        QVERIFY(!f.rewards->hasRewardPool());
        // Guessing amy's first task id does not reach it.
        auto foreign = std::make_shared<Todo>();
        foreign->id = 1;
        foreign->name = u"hijack"_s;
        // Both calls return true although the task belongs to someone else. The server's refusal
        // only shows once the changes are sent.
        QVERIFY(QCoro::waitFor(f.todos->updateTodo(foreign)));
        QVERIFY(QCoro::waitFor(f.todos->deleteTodo(1)));
        QVERIFY(f.sendChanges());
        const QList<JournalEntry> refused = f.app->outbox->refusedEntries();
        // One entry for the update and one for the deletion.
        QCOMPARE(refused.size(), 2);
        // The text is that of a deleted task, so it does not tell that the id belongs to another
        // account.
        QCOMPARE(refused.first().error, u"它已在别处被删除"_s);
    }
};

// The stores need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestStoresOnServer)
#include "test_stores_on_server.moc"
