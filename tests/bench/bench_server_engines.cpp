// The snapshot and task-update routes under a bounded loopback load, on SQLite and on PostgreSQL,
// with one and with two server processes on one database. Prints, asserts nothing about speed.
#include "api_client.h"
#include "server_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// The load: this many clients, each with one kept-alive connection and one request after the
// other, for this long per route. Clients take turns over the servers.
constexpr int kClients = 16;
// Fewer than the clients, so two clients share each account: clients 0 and 8 both use account 0.
// With two servers both of them also land on the same one, because 0 and 8 are both even.
constexpr int kUsers = 8;
// Sets how much one snapshot has to carry and how many different tasks the PUT route goes through.
constexpr int kTasksPerUser = 30;
constexpr int kSecondsPerRoute = 3;

// What a client needs for its requests: the token to sign them and the ids the server gave to the
// seeded tasks.
struct Account
{
    QString token;
    QList<qint64> tasks;
};

// The rate and the percentiles cover successful answers only; the rest appear just as a count.
struct Result
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failures = 0;
};

// Expects values in ascending order and does not sort them. With 200 values, 0.99 gives index 198,
// the second largest. An empty list gives 0, so a route where every request failed still prints a
// row.
double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

} // namespace

class BenchServerEngines : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<ServerProcess>> m_servers;
    QList<Account> m_accounts;

    // Clearing the list first ends the servers of an earlier row. The first server settles the
    // database and the later ones take over its path, so it must be running and in the list before
    // the second is set up.
    bool startServers(ServerProcess::Engine engine, int count)
    {
        m_servers.clear();
        for (int i = 0; i < count; ++i) {
            auto server = std::make_unique<ServerProcess>(engine);
            if (i > 0)
                server->setDatabasePath(m_servers.front()->databasePath());
            if (!server->start()) {
                qWarning("%s", qPrintable(server->error()));
                return false;
            }
            m_servers.push_back(std::move(server));
        }
        return true;
    }

    // Needs running servers. It talks to the first one only; the others see the accounts through
    // the shared database.
    bool seed()
    {
        m_accounts.clear();
        ApiClient api(m_servers.front()->host(), m_servers.front()->port());
        for (int u = 0; u < kUsers; ++u) {
            Account account;
            account.token = api.signUp(u"bench"_s + QString::number(u));
            QJsonArray tasks;
            for (int t = 0; t < kTasksPerUser; ++t)
                tasks.append(QJsonObject { { u"name"_s, QString(u"任务 "_s + QString::number(t)) }, { u"status"_s, 0 },
                    { u"index"_s, t }, { u"content"_s, u"一段不长不短的笔记，像真的一样。"_s },
                    { u"subtasks"_s,
                        QJsonArray { QJsonObject { { u"content"_s, u"第一步"_s }, { u"isComplete"_s, false } },
                            QJsonObject { { u"content"_s, u"第二步"_s }, { u"isComplete"_s, true } } } } });
            // The token is checked together with the status below, so a failed sign-up also ends
            // the seeding.
            const ApiReply created = api.post(u"/FocusItem/list"_s, toJson(tasks), account.token);
            if (account.token.isEmpty() || created.status != 200)
                return false;
            // The answer lists the created tasks; their ids are kept because the PUT route
            // addresses tasks by id.
            for (const QJsonValue &task : created.array())
                account.tasks.append(task.toObject().value(u"id"_s).toInteger());
            m_accounts.append(account);
        }
        return true;
    }

    // Runs one closed loop per client: the next request goes out only after the last answer, so
    // the number in flight never exceeds kClients. The request callable is shared by all threads
    // and gets the client's own connection, its account and a counter from 0.
    template <typename Request> Result load(Request request)
    {
        std::vector<double> latencies;
        std::mutex mutex;
        std::atomic<int> failures { 0 };
        std::atomic<bool> stop { false };
        // The extra place is for the main thread. Nobody passes until every client has built its
        // ApiClient, so thread start-up is not part of the load.
        std::latch ready(kClients + 1);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // The loop variable is captured by value because it changes while threads start. The
            // rest is captured by reference, which holds because all threads are joined before
            // this method returns.
            clients.emplace_back([&, c] {
                const ServerProcess &server = *m_servers[size_t(c) % m_servers.size()];
                ApiClient api(server.host(), server.port());
                const Account &account = m_accounts[c % kUsers];
                // Each thread collects its own values and takes the lock once at the end, so the
                // clients do not wait for each other between requests.
                std::vector<double> mine;
                ready.arrive_and_wait();
                for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    const ApiReply reply = request(api, account, i);
                    const double ms = double(timer.nsecsElapsed()) / 1e6;
                    // Accepts any 2xx status, since a PUT may answer 204 where a GET answers 200.
                    // The time of a failed request is dropped.
                    if (reply.status / 100 == 2)
                        mine.push_back(ms);
                    else
                        ++failures;
                }
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        ready.arrive_and_wait();
        QElapsedTimer wall;
        wall.start();
        QThread::sleep(kSecondsPerRoute);
        // Requests under way still finish and count, which is why the wall clock is read after the
        // joins. 6,000 answers in 3.02 s give about 1,987 a second, not 2,000.
        stop = true;
        for (std::thread &t : clients)
            t.join();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        std::sort(latencies.begin(), latencies.end());
        return { double(latencies.size()) / seconds, percentile(latencies, 0.5), percentile(latencies, 0.99),
            failures.load() };
    }

    static void print(const char *engine, int servers, const char *route, const Result &r)
    {
        std::printf("| %-10s | %7d | %-22s | %10.0f | %7.2f | %7.2f | %6d |\n", engine, servers, route, r.perSecond,
            r.p50, r.p99, r.failures);
        std::fflush(stdout);
    }

private Q_SLOTS:
    void initTestCase()
    {
        std::printf("%d clients on loopback, %d s per route, %d users with %d tasks; %d CPUs shared by clients, "
                    "servers and database\n",
            kClients, kSecondsPerRoute, kUsers, kTasksPerUser, QThread::idealThreadCount());
        std::printf("| engine     | servers | route                  | answers/s  | p50 ms  | p99 ms  | failed |\n");
        std::printf("|------------|---------|------------------------|------------|---------|---------|--------|\n");
    }

    // The engine and server count form the rows; each runs routes() once with servers and accounts
    // of its own.
    void routes_data()
    {
        QTest::addColumn<ServerProcess::Engine>("engine");
        QTest::addColumn<int>("servers");
        QTest::newRow("SQLite, 1 server") << ServerProcess::Engine::sqlite << 1;
        QTest::newRow("SQLite, 2 servers") << ServerProcess::Engine::sqlite << 2;
        QTest::newRow("PostgreSQL, 1 server") << ServerProcess::Engine::postgresql << 1;
        QTest::newRow("PostgreSQL, 2 servers") << ServerProcess::Engine::postgresql << 2;
    }
    void routes()
    {
        QFETCH(ServerProcess::Engine, engine);
        QFETCH(int, servers);
        QVERIFY(startServers(engine, servers));
        QVERIFY(seed());
        const char *name = engine == ServerProcess::Engine::sqlite ? "SQLite" : "PostgreSQL";

        // Reading comes before writing, so the snapshots are taken of the tasks as they were
        // seeded.
        print(name, servers, "GET snapshot", load([](ApiClient &api, const Account &account, int) {
            return api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, account.token);
        }));
        print(name, servers, "PUT task", load([](ApiClient &api, const Account &account, int i) {
            // Goes round the account's tasks: with 30 of them, i = 31 writes the second one again.
            // Both clients of an account start at 0, so they write to the same tasks.
            const qint64 id = account.tasks[i % account.tasks.size()];
            const QJsonObject task { { u"name"_s, QString(u"改名 "_s + QString::number(i)) }, { u"status"_s, 0 },
                { u"index"_s, i % kTasksPerUser }, { u"content"_s, u"一段不长不短的笔记，像真的一样。"_s },
                { u"subtasks"_s,
                    QJsonArray { QJsonObject { { u"content"_s, u"第一步"_s }, { u"isComplete"_s, true } } } } };
            return api.put(u"/FocusItem/"_s + QString::number(id), toJson(task), account.token);
        }));
        // Ends the servers before the next row. If a check above fails first, startServers()
        // clears them instead.
        m_servers.clear();
    }
};

QTEST_GUILESS_MAIN(BenchServerEngines)
#include "bench_server_engines.moc"
