// Frame intervals of the real screens in a window on the display: scrolling a 1,000-task list,
// the celebration of a finished task, and the ten-fold reward reveal. It prints percentiles and
// asserts nothing about speed. Run by tools/bench-app; Qt Quick's software renderer unless
// QT_QUICK_BACKEND says otherwise.
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "journey.h"
#include "reward_pool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Serves as the number of tasks created and as the number the store must hold before a scene is
// measured.
constexpr int kTasks = 1000;

/// Every frame's distance from the one before, while recording.
class FrameLog
{
public:
    explicit FrameLog(QQuickWindow *window)
    {
        // The first frame after start() only sets m_last; from the second on, each frame adds one
        // interval. So n recorded frames give n - 1 values.
        m_connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            if (!m_recording)
                return;
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_intervalsMs.append((now - m_last) / 1e6);
            m_last = now;
        });
        // Runs for the object's whole life. Only differences between readings are used, so start()
        // need not reset it.
        m_clock.start();
    }
    // The handler holds a pointer to this object, and the window lives on after it, so the
    // connection must be cut here.
    ~FrameLog() { QObject::disconnect(m_connection); }

    void start()
    {
        m_intervalsMs.clear();
        // Forgets the last frame of an earlier recording; otherwise the pause between two
        // recordings would count as one very long interval.
        m_last = -1;
        m_recording = true;
    }
    void stop() { m_recording = false; }

    void print(const char *what) const
    {
        QList<double> sorted = m_intervalsMs;
        std::sort(sorted.begin(), sorted.end());
        // Cuts q * (n - 1) down to an index: with 101 intervals, 0.9 gives index 90. Without any
        // interval it gives -1, which shows in the table as no data.
        auto at = [&](double q) { return sorted.isEmpty() ? -1.0 : sorted[qsizetype(q * (sorted.size() - 1))]; };
        // Counts intervals longer than one frame at 60 Hz, which is 1000 / 60 = 16.67 ms.
        const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 16.7; });
        std::printf("  %-40s %6lld %8.1f %8.1f %8.1f %8.1f %8lld\n", what, qint64(sorted.size()), at(0.5), at(0.9),
            at(0.99), sorted.isEmpty() ? -1.0 : sorted.last(), qint64(over));
        std::fflush(stdout);
    }

private:
    QMetaObject::Connection m_connection;
    QElapsedTimer m_clock;
    QList<double> m_intervalsMs;
    qint64 m_last = -1;
    bool m_recording = false;
};

} // namespace

class BenchFrames : public QObject
{
    Q_OBJECT

    Journey j { u"bench-frames"_s };

private Q_SLOTS:
    void initTestCase()
    {
        std::printf("frame intervals, ms (software renderer unless QT_QUICK_BACKEND is set)\n");
        std::printf("  %-40s %6s %8s %8s %8s %8s %8s\n", "", "frames", "p50", "p90", "p99", "max", ">16.7");
        // Alone on the display, before the app's window exists.
        measureABareAnimation();
        QVERIFY2(j.setUp(), qPrintable(j.failure()));
        auto api = j.api();
        const QString token = api->signUp(u"frames"_s, u"s3cret-pw"_s);
        QVERIFY(!token.isEmpty());
        const QStringList emoji { u"📚"_s, u"🧹"_s, u"✉️"_s, u"🏃"_s, u"🍳"_s, u"💻"_s, u"🎨"_s, u"🧾"_s };
        QStringList names;
        // The emoji repeat after eight names: i = 8 takes the first one again and is called task
        // 9.
        for (int i = 0; i < kTasks; ++i)
            names.append(emoji[i % emoji.size()] + u"任务 %1"_s.arg(i + 1));
        QVERIFY2(j.addTasks(token, names), qPrintable(j.failure()));
        QCOMPARE(api->post(u"/Reward/points"_s, "600000", token).status, 200); // in hundredths
        // The points and the pool are stored on the server before the app launches, so its first
        // load already finds them.
        RewardPool pool;
        pool.rewards = { u"看一集动画"_s, u"喝奶茶"_s, u"散步"_s, u"小睡"_s };
        QCOMPARE(api->post(u"/Reward/pool"_s, pool.toJson(), token).status, 200);
        QVERIFY2(j.launch(), qPrintable(j.failure()));
        QVERIFY2(j.signIn(u"frames"_s), qPrintable(j.failure()));
        // The scenes run on the full list, so none may start while tasks are still coming in.
        QVERIFY2(j.waitUntil([] { return StoreRegistry::instance().find<TodoController>()->todos().size() >= kTasks; },
                     u"the tasks to arrive"_s, 30000),
            qPrintable(j.failure()));
    }

    void scrollingTheTaskList()
    {
        QVERIFY2(j.openTab(u"tasks"_s), qPrintable(j.failure()));
        QQuickItem *list = j.find(u"taskListScroll"_s);
        QVERIFY(list);
        QTest::qWait(500);
        FrameLog frames(j.window());
        frames.start();
        // Flung down and back up, as a user skimming the list with the wheel and the bar would.
        for (int fling = 0; fling < 6; ++fling) {
            // Called by name, because flick is a method of the QML item. A negative vertical speed
            // moves towards the end of the list, so even flings go down and odd ones come back.
            QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, fling % 2 ? 4000.0 : -4000.0));
            // Keeps the event loop running while the list moves; the next fling starts after this
            // fixed time.
            QTest::qWait(800);
        }
        frames.stop();
        frames.print("scrolling 1,000 tasks");
    }

    void celebratingAFinishedTask()
    {
        QVERIFY2(j.openTab(u"start"_s), qPrintable(j.failure()));
        QTest::qWait(500);
        FrameLog frames(j.window());
        frames.start();
        SmallReward reward;
        reward.comboCount = 2;
        reward.isTaskCompletion = true;
        reward.min = 1300;
        reward.max = 1500;
        // The returned task is not waited for: the celebration plays while the wait below runs the
        // event loop.
        StoreRegistry::instance().find<TodoController>()->smallReward(reward);
        QTest::qWait(2500);
        frames.stop();
        frames.print("point card and confetti");
    }

    void theTenFoldReveal()
    {
        QVERIFY2(j.openTab(u"rewards"_s), qPrintable(j.failure()));
        QTest::qWait(500);
        FrameLog frames(j.window());
        QVERIFY2(j.click(u"gachaTenButton"_s), qPrintable(j.failure()));
        QVERIFY2(j.waitForItem(u"multiGachaAnimationDialog"_s), qPrintable(j.failure()));
        // Recording starts only when the dialog is there, so the click and the wait for the draw
        // to open are left out.
        frames.start();
        QVERIFY2(j.waitForItem(u"multiGachaCloseButton"_s, 10000), qPrintable(j.failure()));
        // Goes on a little after the close button appears, to include the end of the animation in
        // the figures.
        QTest::qWait(600);
        frames.stop();
        frames.print("ten-fold reveal");
        j.shot(u"ten-fold-end"_s);
    }

private:
    /// The floor: what this display and renderer give a window with one turning square.
    void measureABareAnimation()
    {
        QTemporaryDir dir;
        QFile qml(dir.filePath(u"Bare.qml"_s));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import QtQuick\nRectangle { color: \"#F9FBFE\"\n"
                  "  Rectangle { x: 110; y: 300; width: 200; height: 200; color: \"#F59E42\"\n"
                  "    RotationAnimation on rotation { from: 0; to: 360; duration: 2000; "
                  "loops: Animation.Infinite } } }\n");
        // The file must be closed before the view loads it, so that the buffered text is on disk.
        qml.close();
        QQuickView bare;
        bare.setResizeMode(QQuickView::SizeRootObjectToView);
        bare.resize(420, 820);
        bare.setSource(QUrl::fromLocalFile(qml.fileName()));
        // A local file is loaded synchronously, so the status is already final here.
        QVERIFY2(bare.status() == QQuickView::Ready, qPrintable(bare.errors().value(0).toString()));
        bare.show();
        // A window that is not exposed may draw no frames, which would leave the log empty.
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        QTest::qWait(300);
        FrameLog frames(&bare);
        frames.start();
        // Three seconds cover one and a half turns of the square, at two seconds a turn.
        QTest::qWait(3000);
        frames.stop();
        frames.print("bare window, one turning square");
    }
};

QTEST_MAIN(BenchFrames)
#include "bench_frames.moc"
