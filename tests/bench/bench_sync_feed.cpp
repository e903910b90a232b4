// The change feed: for an account of 10,000 tasks with one change, a catch-up by /sync/changes
// against a whole snapshot (bytes and time); and the server's memory with 1,000 open event
// streams against none, with the time from a write to its event meanwhile. Prints, asserts
// nothing about speed.
#include "api_client.h"
#include "event_stream_client.h"
#include "server_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

constexpr int kTasks = 10'000;
// kTasks must be a multiple of this: the seeding loop posts full batches, so 2,500 tasks would
// become 3,000.
constexpr int kTasksPerRequest = 1'000;
constexpr int kRuns = 15;
constexpr int kStreams = 1'000;
// 1,000 streams at 10 each need 100 accounts; openStreams maps stream i to token i / 10, so
// kStreams must divide evenly.
constexpr int kStreamsPerAccount = 10;
constexpr int kLatencyWrites = 200;

// n goes into both the name and the index. catchUp seeds 0 to 9,999 and later writes task(-1),
// which therefore differs from every seeded record.
QJsonObject task(int n)
{
    return QJsonObject { { u"name"_s, QString(u"任务 "_s + QString::number(n)) }, { u"status"_s, 0 }, { u"index"_s, n },
        { u"content"_s, u"一段不长不短的笔记，像真的一样。"_s },
        { u"subtasks"_s,
            QJsonArray { QJsonObject { { u"content"_s, u"第一步"_s }, { u"isComplete"_s, false } },
                QJsonObject { { u"content"_s, u"第二步"_s }, { u"isComplete"_s, true } } } } };
}

// Sorts its own copy. Of kRuns = 15 samples it returns index 7, the eighth fastest; an empty list
// gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Picks a measured sample without interpolating. For 200 samples p = 0.5 gives index 100 and p =
// 0.99 index 198; the min keeps p = 1 at the last index, 199.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Resident memory of a process in KiB.
qint64 rssKib(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   5120 kB" loses its label, then its padding, and the first word left
    // is 5120. With no such line the result is -1, as when the file cannot be opened.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Both zero means that a request failed; catchUp checks bytes to find that out.
struct Timed
{
    qint64 bytes = 0;
    double ms = 0;
};

// Runs the request kRuns times, one after another, and times each until its reply is returned. A
// status other than 200 drops all the samples. The size is that of the last reply, so the request
// must ask for the same thing each time.
template <typename Request> Timed timed(Request request)
{
    std::vector<double> times;
    qint64 bytes = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ApiReply reply = request();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (reply.status != 200)
            return {};
        bytes = reply.body.size();
    }
    return { bytes, median(times) };
}

} // namespace

class BenchSyncFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each engine is a row of its own, and catchUp starts a new server and account for it, so the
    // two sets of figures share no data.
    void catchUp_data()
    {
        QTest::addColumn<ServerProcess::Engine>("engine");
        QTest::newRow("SQLite") << ServerProcess::Engine::sqlite;
        QTest::newRow("PostgreSQL") << ServerProcess::Engine::postgresql;
    }
    void catchUp()
    {
        QFETCH(ServerProcess::Engine, engine);
        ServerProcess server(engine);
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        api.setTimeout(120'000);
        const QString token = api.signUp(u"一万"_s);
        qint64 someTask = 0;
        for (int done = 0; done < kTasks; done += kTasksPerRequest) {
            QJsonArray tasks;
            for (int n = done; n < done + kTasksPerRequest; ++n)
                tasks.append(task(n));
            const ApiReply created = api.post(u"/FocusItem/list"_s, toJson(tasks), token);
            QCOMPARE(created.status, 200);
            // Overwritten by each batch, so the task changed below is the first one of the last
            // batch.
            someTask = created.array().first().toObject().value(u"id"_s).toInteger();
        }
        // The feed's position once seeding is done. It has to be read before the PUT: read after
        // it, the catch-up would start past the one change it is meant to carry.
        const qint64 before = api.get(u"/sync/changes?since=0"_s, token).object().value(u"seq"_s).toInteger();
        QCOMPARE(api.put(u"/FocusItem/"_s + QString::number(someTask), toJson(task(-1)), token).status, 204);

        const QString since = u"/sync/changes?since="_s + QString::number(before);
        // since stays fixed, so all the runs ask for the same single change and their times can be
        // compared.
        const Timed changes = timed([&] { return api.get(since, token); });
        const Timed snapshot = timed([&] { return api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token); });
        // Catches a failed request on either side and keeps the byte ratio below from dividing by
        // zero.
        QVERIFY(changes.bytes > 0 && snapshot.bytes > 0);
        std::printf("%s, %d tasks, one changed (median of %d):\n", QTest::currentDataTag(), kTasks, kRuns);
        std::printf("| answer            | bytes     | ms      |\n|-------------------|-----------|---------|\n");
        std::printf("| changes catch-up  | %9lld | %7.2f |\n", changes.bytes, changes.ms);
        std::printf("| whole snapshot    | %9lld | %7.2f |\n", snapshot.bytes, snapshot.ms);
        std::printf("| snapshot/changes  | %8.0fx | %6.0fx |\n", double(snapshot.bytes) / double(changes.bytes),
            snapshot.ms / changes.ms);
        std::fflush(stdout);
    }

    // Memory is read before and after opening the streams, then one account writes while they all
    // stay open. The engine's name is fixed text in the printed line, so it must be changed along
    // with the server made here.
    void openStreams()
    {
        ServerProcess server;
        // Twice the stream count leaves room for the requests made by api while all 1,000 streams
        // hold their connections.
        QVERIFY2(server.start({ u"--max-connections"_s, QString::number(2 * kStreams) }), qPrintable(server.error()));
        const qint64 pid = server.process().processId();
        ApiClient api(server.host(), server.port());
        QStringList tokens;
        for (int a = 0; a < kStreams / kStreamsPerAccount; ++a) {
            tokens.append(api.signUp(u"流"_s + QString::number(a)));
            QVERIFY(!tokens.last().isEmpty());
        }
        // Read after the sign-ups, so what the accounts themselves cost is not charged to the
        // streams.
        const qint64 idle = rssKib(pid);

        std::vector<std::unique_ptr<EventStreamClient>> streams;
        for (int i = 0; i < kStreams; ++i) {
            streams.push_back(std::make_unique<EventStreamClient>(server.host(), server.port()));
            QCOMPARE(streams.back()->open(tokens[i / kStreamsPerAccount]), 200);
            // Each stream must first deliver 0, its account having no changes yet. Taking that
            // event here means that the next one read is a real write, and that memory is measured
            // with every stream in use.
            QCOMPARE(streams.back()->nextSeq(5000), 0);
        }
        const qint64 open = rssKib(pid);

        // One account's write to one of its streams, with every stream open.
        std::vector<double> latencies;
        EventStreamClient &watched = *streams.front();
        for (int i = 1; i <= kLatencyWrites; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The timer started before the POST, so a sample spans the write, its reply and the
            // wait for the event.
            QCOMPARE(api.post(u"/Reward/points"_s, "1", tokens.front()).status, 200);
            // The sequence must rise by one with each write, so write 1 brings 1 and write 200
            // brings 200. Any other write under this account's token would break the match.
            QCOMPARE(watched.nextSeq(5000), i);
            latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // The growth is shared out evenly: from 20,000 KiB to 60,000 KiB over 1,000 streams reads
        // 40.0 KiB each.
        std::printf("quendra-server (SQLite) resident memory: %lld KiB idle, %lld KiB with %d open streams "
                    "(%.1f KiB each)\n",
            idle, open, kStreams, double(open - idle) / kStreams);
        std::printf("write to event on a stream of the writing account, %d writes with %d streams open: p50 %.2f ms, "
                    "p99 %.2f ms\n",
            kLatencyWrites, kStreams, percentile(latencies, 0.5), percentile(latencies, 0.99));
        std::fflush(stdout);
    }
};

QTEST_GUILESS_MAIN(BenchSyncFeed)
#include "bench_sync_feed.moc"
