/*
 * Times the store's fetchLocal on the bigSnapshot text and sets it against QJsonDocument::fromJson
 * over the same text. initTestCase builds that text once and the tests share it. Two tests report
 * their side through QBENCHMARK; summary times both with medianMs in one run so that it can print
 * their ratio, and sets no limit on speed.
 */
#include "big_snapshot.h"
#include "json_writer.h"
#include "log_capture.h"
#include "store_fixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Times f runs times and takes the middle sample, so one slow run does not move the figure. runs
// must be at least 1; with 9, index 4 is the fifth fastest.
template <typename F> double medianMs(int runs, F &&f)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

/// Opening a 10,000-task account from the local cache, against parsing the same text alone.
class BenchSnapshotLoad : public QObject
{
    Q_OBJECT

    QString m_cached;

private Q_SLOTS:
    void initTestCase() { m_cached = bigSnapshot(); }

    void bareJsonParse()
    {
        // Converted before the benchmark, so turning UTF-16 into UTF-8 is not counted as parsing.
        const QByteArray utf8 = m_cached.toUtf8();
        QBENCHMARK
        {
            QJsonDocument doc = QJsonDocument::fromJson(utf8);
            QVERIFY(doc.isObject());
        }
    }

    void loadAndApplyFromCache()
    {
        StoreFixture f;
        f.prefs.values.insert(u"todo_data"_s, m_cached);
        LogCapture quiet;
        QBENCHMARK
        {
            QCoro::waitFor(f.todos->fetchLocal());
        }
        QCOMPARE(f.todos->todos().size(), 10000);
    }

    void summary()
    {
        StoreFixture f;
        f.prefs.values.insert(u"todo_data"_s, m_cached);
        LogCapture quiet;
        const QByteArray utf8 = m_cached.toUtf8();
        const double bare = medianMs(9, [&] { QJsonDocument::fromJson(utf8); });
        const double full = medianMs(9, [&] { QCoro::waitFor(f.todos->fetchLocal()); });
        std::printf("snapshot: %.1f MB, 10000 tasks x 5 steps\n", utf8.size() / 1e6);
        std::printf("bare QJsonDocument::fromJson: %.1f ms\n", bare);
        std::printf("fetchLocal (load, parse, read, apply): %.1f ms, ratio %.2f\n", full, full / bare);
    }
};

QTEST_GUILESS_MAIN(BenchSnapshotLoad)
#include "bench_snapshot_load.moc"
