// How long a change made on another device takes to show in an open window: from just before
// the other device's request to the first frame drawn after the window's store holds it. Prints
// p50 and p99; asserts nothing about speed.
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "journey.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Reads a positive whole number from the environment. An unset, unreadable, zero or negative value
// gives the fallback, so QUENDRA_BENCH_FEED_TASKS=500 yields 500 and 0 yields 10,000.
int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Picks the nearest rank between 0 and n - 1. With 30 values, 0.5 gives 14.5 + 0.5 = index 15, and
// 0.99 gives 28.71 + 0.5, cut to index 29, which is the largest value: at the default count p99
// and max are the same number. The list must not be empty.
double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const qsizetype at = std::clamp(qsizetype(p * double(values.size() - 1) + 0.5), qsizetype(0), values.size() - 1);
    return values.at(at);
}

} // namespace

class BenchFeedLatency : public QObject
{
    Q_OBJECT

    Journey j { u"bench-feed-latency"_s };
    // Both sizes can be set from outside, and setting() keeps them at 1 or more, which the loops
    // and percentile() need.
    const int m_tasks = setting("QUENDRA_BENCH_FEED_TASKS", 10'000);
    const int m_changes = setting("QUENDRA_BENCH_FEED_CHANGES", 30);

private Q_SLOTS:
    void changeOnAnotherDeviceToTheWindow()
    {
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(u"feed"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        // The backend takes at most 1,000 tasks per request.
        for (int first = 0; first < m_tasks; first += 1000) {
            // The inner bound shortens the last batch: 2,500 tasks go out as 1,000, 1,000 and 500.
            QStringList names;
            for (int i = first; i < std::min(first + 1000, m_tasks); ++i)
                names.append(u"🧹 任务 %1"_s.arg(i));
            QVERIFY2(j.addTasks(token, names), qPrintable(j.failure()));
        }
        QVERIFY2(j.launch(), qPrintable(j.failure()));
        QVERIFY2(j.signIn(u"feed"_s), qPrintable(j.failure()));
        auto *store = StoreRegistry::instance().find<TodoController>();
        // The changes may only begin once the first load is complete, otherwise its cost would end
        // up in the measured latency.
        QVERIFY2(j.waitUntil([&] { return store->todos().size() >= m_tasks; }, u"every task in the store"_s, 120'000),
            qPrintable(j.failure()));
        // Let the window settle and the event stream be held.
        QTest::qWait(1500);

        const QJsonArray held = j.snapshot(u"feed"_s, u"s3cret-pw"_s).value(u"items"_s).toArray();
        QVERIFY(!held.isEmpty());
        // Keeps the whole object as the server returned it. Each PUT then sends all its fields
        // back with only the name changed.
        QJsonObject target = held.at(held.size() / 2).toObject();
        const qint64 id = target.value(u"id"_s).toInteger();

        int frames = 0;
        connect(j.window(), &QQuickWindow::frameSwapped, this, [&] { ++frames; });
        QList<double> latencies;
        for (int i = 0; i < m_changes; ++i) {
            // The number makes each name new, so the name left by the previous pass cannot satisfy
            // the wait below.
            const QString name = u"🧹 改名 %1"_s.arg(i);
            target.insert(u"name"_s, name);
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(api->put(u"/FocusItem/%1"_s.arg(id), QJsonDocument(target).toJson(QJsonDocument::Compact), token)
                         .status,
                204);
            const auto shows = [&] {
                const TodoPtr todo = store->findById(id);
                return todo && todo->name == name;
            };
            QVERIFY2(waitClosely(shows, 30'000), "the new name never reached the window");
            // Counted only once the store holds the name, so frames drawn during the wait do not
            // end the measurement. The update() call asks for a frame even if nothing else in the
            // scene needs drawing.
            const int before = frames;
            j.window()->update();
            QVERIFY(QTest::qWaitFor([&] { return frames > before; }, 5000));
            latencies.append(double(timer.nsecsElapsed()) / 1e6);
            // A pause between changes, outside the timed span, so that one change's work does not
            // run into the next.
            QTest::qWait(100);
        }
        qInfo("feed latency, %d tasks, %d changes: p50 %.1f ms, p99 %.1f ms, max %.1f ms", m_tasks, m_changes,
            percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0));
    }

private:
    // The journey's waits poll every 20 ms: too coarse for what is measured here.
    static bool waitClosely(const std::function<bool()> &condition, int timeoutMs)
    {
        // Polls every millisecond in a loop of its own. The condition is tested once before
        // entering, so a change that has already arrived costs no wait.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        poll.start();
        if (!condition())
            loop.exec();
        // The loop ends on success and on time-out alike, so the condition is asked again to tell
        // which it was.
        return condition();
    }
};

QTEST_MAIN(BenchFeedLatency)
#include "bench_feed_latency.moc"
