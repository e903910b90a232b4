/*
 * Puts one server process under load from 200 threads, then measures short answers on a single
 * connection. The accounts and tokens made in initTestCase are shared by both tests. In the load
 * test each thread sorts its outcomes into latencies or one of three counters, and the totals are
 * printed after all threads have joined. Wrong outcomes under load are reported rather than
 * failing the test, while the small-reply test requires status 200 each time.
 */
#include "api_client.h"
#include "server_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// 200 clients with 50 requests each make 10,000 requests, spread over 10 accounts, so 20 clients
// read the same snapshot.
constexpr int kClients = 200;
constexpr int kRequestsPerClient = 50;
constexpr int kUsers = 10;
constexpr int kTimeoutMs = 5000;

// The values must already be sorted. With 10,000 of them, 0.99 gives index 9,900; with none the
// result is 0, so a run without any answer can still be printed.
double percentile(std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

} // namespace

/// The server under many clients at once and the latency of one small answer.
class BenchServerLoad : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // One token per account, in the order of creation; clients pick theirs by their number modulo
    // kUsers.
    QStringList m_tokens;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        ApiClient api(m_server.host(), m_server.port());
        for (int u = 0; u < kUsers; ++u) {
            const QString token = api.signUp(u"load"_s + QString::number(u));
            QVERIFY(!token.isEmpty());
            QJsonArray tasks;
            for (int t = 0; t < 10; ++t)
                tasks.append(
                    QJsonObject { { u"name"_s, QString(u"任务 "_s + QString::number(t)) }, { u"status"_s, 0 } });
            // The snapshots need some content, so each account gets ten tasks before any timing
            // starts.
            QCOMPARE(api.post(u"/FocusItem/list"_s, toJson(tasks), token).status, 200);
            m_tokens.append(token);
        }
    }

    // Every client keeps one connection and asks for its account's snapshot, one request after
    // the other; a request without an answer after 5 s counts as timed out and the client
    // starts a new connection.
    void manyClientsAtOnce()
    {
        std::vector<double> latencies;
        std::mutex mutex;
        // Each request ends in exactly one place, the latencies or one of these counters, so the
        // four printed numbers add up to 10,000.
        std::atomic<int> timeouts { 0 }, failures { 0 }, otherStatus { 0 };
        // Holds the clients back until all 200 threads exist and the main thread has arrived as
        // well, so that they begin together.
        std::latch ready(kClients + 1);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                ApiClient api(m_server.host(), m_server.port());
                api.setTimeout(kTimeoutMs);
                const QString token = m_tokens[c % kUsers];
                std::vector<double> mine;
                ready.arrive_and_wait();
                for (int i = 0; i < kRequestsPerClient; ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    const ApiReply r = api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token);
                    const double ms = double(timer.nsecsElapsed()) / 1e6;
                    // Status 0 stands for no answer at all. The elapsed time then decides: 5,000
                    // ms or more counts as a time-out, while less, such as a refused connection,
                    // counts as a failure.
                    if (r.status == 200)
                        mine.push_back(ms);
                    else if (r.status != 0)
                        ++otherStatus;
                    else if (ms >= kTimeoutMs)
                        ++timeouts;
                    else
                        ++failures;
                }
                // Taken once per thread after its last request, so the lock does not disturb the
                // measured times.
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        QElapsedTimer wall;
        ready.arrive_and_wait();
        wall.start();
        for (std::thread &t : clients)
            t.join();
        // Runs until the slowest client is done, so a few late time-outs lower the printed rate
        // for all. Only answers with status 200 count in that rate.
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        std::sort(latencies.begin(), latencies.end());
        std::printf("%d clients x %d snapshot requests on loopback (5 s time-out), %.1f s, %.0f answers/s\n", kClients,
            kRequestsPerClient, seconds, double(latencies.size()) / seconds);
        std::printf("  answered 200: %zu, other status: %d, timed out: %d, failed: %d\n", latencies.size(),
            otherStatus.load(), timeouts.load(), failures.load());
        std::printf("  latency p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n", percentile(latencies, 0.5),
            percentile(latencies, 0.9), percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
    }

    // A bare-integer answer of a few bytes, one request after the other on one connection.
    void smallReplyLatency()
    {
        ApiClient api(m_server.host(), m_server.port());
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            // A failed comparison leaves the test at once, so the printed figures always come from
            // 200 good answers.
            QCOMPARE(api.post(u"/Reward/points"_s, "0", m_tokens.first()).status, 200);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // percentile() does not sort, so this has to come before the figures are read.
        std::sort(times.begin(), times.end());
        std::printf("small reply (POST /Reward/points), 200 in a row on one connection: p50 %.2f ms, p90 %.2f ms\n",
            percentile(times, 0.5), percentile(times, 0.9));
    }
};

QTEST_GUILESS_MAIN(BenchServerLoad)
#include "bench_server_load.moc"
