/*
 * Times the change journal from two sides: what a durable journal adds to one task update, and how
 * long a backlog takes to reach a server. The first test runs the same ticks twice, with the
 * journal in memory and in a file, and prints the gap between percentiles. The second fills the
 * outbox while the backend URL leads nowhere, then switches it to a running server process and
 * waits until nothing is pending. Both replace the fixture's stores with ones built on a chosen
 * journal path. The targets are printed beside the figures, not asserted.
 */
#include "log_capture.h"
#include "server_process.h"
#include "store_fixture.h"
#include "sync/change_journal.h"
#include "sync/change_outbox.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Takes the list by value, so sorting leaves the caller's order alone. The index is p times the
// size, capped at the last value: with 1,000 values, 0.99 gives index 990. The list must not be
// empty, since the cap would then be -1.
double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

// A tick on a task of a 10,000-task account, as the focus screen makes it: timed whole.
QList<double> tickTimes(StoreFixture &f, int ticks)
{
    QList<double> times;
    // Needs a list of more than 5,000 tasks; this one sits in the middle of the 10,000 that the
    // caller loads.
    const TodoPtr task = f.todos->todos().at(5000);
    // The first subtask alternates between done and open, so consecutive updates carry different
    // content.
    for (int i = 0; i < ticks; ++i) {
        (*task->subtasks)[0]->isComplete = i % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        // Blocks until the coroutine has finished, so the measured time covers the whole update
        // and not just its first step.
        QCoro::waitFor(f.todos->updateTodo(task));
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// Ids start at 1 and every task gets two subtasks, because tickTimes writes to the first subtask
// without checking that there is one.
TodoList manyTasks(int count)
{
    TodoList todos;
    for (int i = 0; i < count; ++i) {
        auto todo = std::make_shared<Todo>();
        todo->id = i + 1;
        todo->name = u"任务 %1"_s.arg(i);
        todo->status = 0;
        todo->subtasks = SubtaskList { Subtask::make(u"第一步"_s), Subtask::make(u"第二步"_s) };
        todos.append(todo);
    }
    return todos;
}

} // namespace

/// What the change journal costs a user action, and how fast a backlog reaches the backend.
class BenchChangeJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void journalWriteAddsToATick()
    {
        constexpr int kTicks = 1000;
        QTemporaryDir dir;
        LogCapture quiet;
        // The same tick with the journal in memory and on disk: the difference is the write.
        QList<double> inMemory;
        QList<double> onDisk;
        for (const bool disk : { false, true }) {
            StoreFixture f;
            f.app = std::make_unique<AppStores>(nullptr, disk ? dir.filePath(u"journal.db"_s) : QString());
            f.auth = StoreRegistry::instance().put(f.app->auth);
            f.todos = StoreRegistry::instance().put(f.app->todos);
            f.signIn();
            GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s); // nothing is sent meanwhile
            // Puts the tasks straight into the model, so no server is needed to get an account of
            // this size.
            f.todos->todosModel()->replaceAll(manyTasks(10'000));
            (disk ? onDisk : inMemory) = tickTimes(f, kTicks);
        }
        std::printf("tick on a 10,000-task account, journal in memory: p50 %.3f ms, p99 %.3f ms\n",
            percentile(inMemory, 0.5), percentile(inMemory, 0.99));
        std::printf("tick on a 10,000-task account, journal on disk:   p50 %.3f ms, p99 %.3f ms\n",
            percentile(onDisk, 0.5), percentile(onDisk, 0.99));
        // This subtracts one percentile from the other; it is not a percentile of per-tick
        // differences. With a p99 of 1.0 ms in memory and 2.5 ms on disk it prints 1.5 ms.
        std::printf("journal write adds: p50 %.3f ms, p99 %.3f ms (target p99 <= 2 ms)\n",
            percentile(onDisk, 0.5) - percentile(inMemory, 0.5), percentile(onDisk, 0.99) - percentile(inMemory, 0.99));
        std::fflush(stdout);
    }

    void aBacklogDrainsToTheEmbeddedServer()
    {
        constexpr int kEntries = 1000;
        ServerProcess server(ServerProcess::Engine::sqlite);
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTemporaryDir dir;
        LogCapture quiet;
        StoreFixture f;
        f.app = std::make_unique<AppStores>(nullptr, dir.filePath(u"journal.db"_s));
        f.auth = StoreRegistry::instance().put(f.app->auth);
        f.todos = StoreRegistry::instance().put(f.app->todos);
        f.rewards = StoreRegistry::instance().put(f.app->rewards);
        GlobalConfig::instance().setBackendUrl(server.url());
        // Registering, signing in and the first fetch need a real answer, so they come before the
        // URL is pointed away from the server.
        QVERIFY(QCoro::waitFor(f.auth->registerUser(u"bench"_s, u"s3cret-pw"_s)));
        QVERIFY(QCoro::waitFor(f.auth->login(u"bench"_s, u"s3cret-pw"_s)));
        QCoro::waitFor(f.todos->fetchAllTodos());

        GlobalConfig::instance().setBackendUrl(u"http://127.0.0.1:1"_s);
        auto task = std::make_shared<Todo>();
        task->name = u"读书"_s;
        task->subtasks = SubtaskList { Subtask::make(u"翻开书"_s) };
        QVERIFY(QCoro::waitFor(f.todos->createTodo({ task })));
        // Starts at 1 because createTodo has made the first entry. Odd passes add 500 ticks and
        // even ones 499 rewards, which gives 1,000 in all.
        for (int i = 1; i < kEntries; ++i) {
            if (i % 2 == 0) {
                QCoro::waitFor(f.todos->smallReward({ .min = 1, .max = 1 }));
            } else {
                // Each tick is its own change: the backend saw the last one already.
                (*task->subtasks)[0]->isComplete = !(*task->subtasks)[0]->isComplete;
                JournalEntry tick;
                tick.op = JournalOp::updateTodo;
                // Relies on createTodo having set an id on this same object, although the backend
                // could not be reached.
                tick.target = *task->id;
                tick.body = task->toJson();
                f.app->outbox->record({ tick });
            }
        }
        QVERIFY(f.sendChanges());
        // Makes sure that the full backlog is still waiting before the clock starts; entries
        // merged or sent early would make the drain look faster.
        QCOMPARE(f.app->outbox->pending().size(), kEntries);

        QElapsedTimer timer;
        timer.start();
        GlobalConfig::instance().setBackendUrl(server.url());
        f.app->outbox->sender()->backendAnswered();
        // Moves the fixture's clock on by the sender's last backoff step, so a retry delay from
        // the failed attempts is not waited out in real time.
        f.clock.advance(ChangeSender::kLastBackoffMs);
        // An event loop of its own: QTest::qWaitFor sleeps 10 ms between passes, which would be
        // measured as the sender's time.
        QEventLoop loop;
        QObject::connect(f.app->outbox, &ChangeOutbox::landed, &loop, [&] {
            if (f.app->outbox->pending().isEmpty())
                loop.quit();
        });
        // Ends the loop after two minutes if the backlog never empties. The loop quits the same
        // way in both cases, so the check after it tells them apart.
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(f.app->outbox->pending().isEmpty());
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf(
            "%d pending changes drained to the embedded server in %.2f s (target <= 10 s)\n", kEntries, seconds);
        std::fflush(stdout);
    }
};

QTEST_GUILESS_MAIN(BenchChangeJournal)
#include "bench_change_journal.moc"
