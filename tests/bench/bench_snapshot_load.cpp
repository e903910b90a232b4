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

// A 10,000-task account, every task with five sub-steps, as the cache holds it.
QString bigSnapshot()
{
    MyDataResponse data;
    data.user = User::fromJson(QJsonDocument::fromJson(
        R"({"id":7,"name":"amy","createTime":"2024-05-01T01:00:00","focusItemId":42,
            "lastFocusTime":"2024-05-01T01:00:00","points":125000,"tips":[{"content":"先做五分钟"}]})").object());
    data.time = *DateTime::parse(u"2024-05-01T01:00:00"_s);
    for (int i = 0; i < 10000; ++i) {
        auto t = std::make_shared<Todo>();
        t->id = i + 1;
        t->name = u"🧹 打扫房间的第 %1 个角落"_s.arg(i);
        t->content = u"先拿起扫把，再从门口开始"_s;
        t->level = 1 + i % 5;
        t->createTime = DateTime::parse(u"2024-05-01T09:30:00.123"_s);
        if (i % 3 == 0)
            t->completeTime = DateTime::parse(u"2024-05-01T10:30:00.456"_s);
        t->owner = 7;
        t->status = i % 2;
        t->index = i;
        t->color = u"4293037196"_s;
        SubtaskList steps;
        for (int s = 0; s < 5; ++s)
            steps.append(Subtask::make(u"🧍 第 %1 步：站起来"_s.arg(s), s < 2));
        t->subtasks = steps;
        data.items.append(t);
    }
    return QString::fromUtf8(data.toJson());
}

template<typename F>
double medianMs(int runs, F &&f)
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
        const QByteArray utf8 = m_cached.toUtf8();
        QBENCHMARK {
            QJsonDocument doc = QJsonDocument::fromJson(utf8);
            QVERIFY(doc.isObject());
        }
    }

    void loadAndApplyFromCache()
    {
        StoreFixture f;
        f.prefs.values.insert(u"todo_data"_s, m_cached);
        LogCapture quiet;
        QBENCHMARK {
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
