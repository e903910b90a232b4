// Several quendra-server processes on one PostgreSQL database: whatever one server does, the
// others see and respect, and changes that read before they write stay exact when two servers
// make them at once. Plus the parts of --db only PostgreSQL has: its URL forms, the password from
// the environment (never shown), the schema version table, a database server that restarts.
#include "api_client.h"
#include "event_stream_client.h"
#include "postgres_cluster.h"
#include "server_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <latch>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

using Engine = ServerProcess::Engine;

struct Answer
{
    int server = 0;
    int status = 0;
    QByteArray body;
};

// Each of requests runs on a thread of its own against servers[i % servers.size()], all released
// at once; the answers in the same order.
template <typename Request>
std::vector<Answer> atOnce(const std::vector<ServerProcess *> &servers, int count, Request request)
{
    std::vector<Answer> answers(size_t(count), Answer {});
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            ServerProcess *server = servers[size_t(i) % servers.size()];
            ApiClient api(server->host(), server->port());
            start.arrive_and_wait();
            const ApiReply reply = request(api, i);
            answers[size_t(i)] = { int(size_t(i) % servers.size()), reply.status, reply.body };
        });
    }
    for (std::thread &t : threads)
        t.join();
    return answers;
}

int countStatus(const std::vector<Answer> &answers, int status)
{
    return int(std::count_if(answers.begin(), answers.end(), [status](const Answer &a) { return a.status == status; }));
}

QJsonObject snapshotOf(ApiClient &api, const QString &token)
{
    return api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).object();
}

} // namespace

class TestServerPostgresql : public QObject
{
    Q_OBJECT

    PostgresCluster *m_cluster = nullptr;
    QTemporaryDir m_dir;

    QString freshDatabase(QString *name = nullptr)
    {
        QString error;
        const QString database = m_cluster->createDatabase(&error);
        if (database.isEmpty())
            qWarning("%s", qPrintable(error));
        if (name)
            *name = database;
        return m_cluster->url(database);
    }

    std::unique_ptr<ServerProcess> serverOn(const QString &url, const QStringList &arguments = {})
    {
        auto server = std::make_unique<ServerProcess>(Engine::postgresql);
        server->setDatabasePath(url);
        if (!server->start(arguments)) {
            qWarning("%s", qPrintable(server->error()));
            return nullptr;
        }
        return server;
    }

    // The first column of the first row, as the cluster's superuser.
    QVariant sql(const QString &database, const QString &statement)
    {
        bool ok = false;
        const QVariant value = m_cluster->query(database, statement, &ok);
        if (!ok)
            qWarning("failed: %s", qPrintable(statement));
        return value;
    }

    // Runs the server binary with --db and the environment; its exit code and standard error.
    int runToExit(const QString &db, const QProcessEnvironment &environment, QByteArray *standardError)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(ServerProcess::binary(), { u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, db });
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        *standardError = process.readAllStandardError() + process.readAllStandardOutput();
        return process.exitCode();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        m_cluster = PostgresCluster::shared(&error);
        QVERIFY2(m_cluster, qPrintable(error));
    }

    void aTokenFromOneServerWorksOnTheOther()
    {
        const QString url = freshDatabase();
        const auto a = serverOn(url);
        const auto b = serverOn(url);
        QVERIFY(a && b);
        ApiClient onA(a->host(), a->port());
        ApiClient onB(b->host(), b->port());

        const QString token = onA.signUp(u"漫游者"_s);
        QVERIFY(!token.isEmpty());
        const ApiReply created = onB.post(u"/FocusItem/list"_s, R"([{"name":"在 B 上建的","status":0}])", token);
        QCOMPARE(created.status, 200);
        const qint64 task = created.array().first().toObject().value(u"id"_s).toInteger();
        QCOMPARE(
            snapshotOf(onA, token).value(u"items"_s).toArray().first().toObject().value(u"id"_s).toInteger(), task);
        QCOMPARE(onA.put(u"/FocusItem/%1"_s.arg(task), R"({"name":"在 A 上完成","completeTime":"2024-05-01T10:00:00"})",
                        token)
                     .status,
            204);
        QCOMPARE(
            onB.get(u"/FocusItem"_s, token).array().first().toObject().value(u"name"_s).toString(), u"在 A 上完成"_s);
        QCOMPARE(onB.post(u"/Reward/points"_s, "700", token).body, QByteArray("700"));
        QCOMPARE(onA.post(u"/Reward/points/deduct"_s, "200", token).body, QByteArray("500"));

        // Signing out on one server ends the token on every server.
        QCOMPARE(onB.post(u"/logout"_s, {}, token).status, 204);
        QCOMPARE(onA.get(u"/api/Template"_s, token).status, 401);
        QCOMPARE(onB.get(u"/api/Template"_s, token).status, 401);
    }

    // 2 servers x 50 clients, one deduction of 100 each at the same moment, from a balance that
    // pays exactly 30 of them.
    void concurrentDeductionsOnTwoServersEndAtTheExactBalance()
    {
        const QString url = freshDatabase();
        const auto a = serverOn(url);
        const auto b = serverOn(url);
        QVERIFY(a && b);
        ApiClient setup(a->host(), a->port());
        const QString token = setup.signUp(u"节俭"_s);
        QCOMPARE(setup.post(u"/Reward/points"_s, "3050", token).body, QByteArray("3050"));

        const std::vector<Answer> answers = atOnce({ a.get(), b.get() }, 100,
            [&token](ApiClient &api, int) { return api.post(u"/Reward/points/deduct"_s, "100", token); });

        QCOMPARE(countStatus(answers, 200), 30);
        QCOMPARE(countStatus(answers, 400), 70);
        QList<qint64> balances;
        QSet<int> serversThatPaid;
        for (const Answer &answer : answers) {
            if (answer.status == 200) {
                balances.append(answer.body.toLongLong());
                serversThatPaid.insert(answer.server);
            } else {
                QCOMPARE(answer.body, QByteArray(R"({"error":"Insufficient points"})"));
            }
        }
        // Every paid deduction saw a balance of its own: 2950, 2850, ... 50.
        std::sort(balances.begin(), balances.end());
        QList<qint64> expected;
        for (qint64 balance = 50; balance < 3050; balance += 100)
            expected.append(balance);
        QCOMPARE(balances, expected);
        QCOMPARE(serversThatPaid.size(), 2);
        for (ServerProcess *server : { a.get(), b.get() })
            QCOMPARE(
                ApiClient(server->host(), server->port()).post(u"/Reward/points"_s, "0", token).body, QByteArray("50"));
    }

    // An account holds at most 1000 templates; 20 creations at once on two servers find room
    // for 5.
    void capsHoldAcrossServers()
    {
        QString database;
        const QString url = freshDatabase(&database);
        const auto a = serverOn(url);
        const auto b = serverOn(url);
        QVERIFY(a && b);
        ApiClient setup(a->host(), a->port());
        const QString token = setup.signUp(u"收藏家"_s);
        const qint64 user = snapshotOf(setup, token).value(u"user"_s).toObject().value(u"id"_s).toInteger();
        sql(database,
            u"INSERT INTO templates (owner, idx, body) SELECT %1, g, '{\"name\":\"t\"}' FROM generate_series(1, 995) g"_s
                .arg(user));

        const std::vector<Answer> answers = atOnce({ a.get(), b.get() }, 20, [&token](ApiClient &api, int i) {
            return api.post(u"/api/Template"_s, toJson(QJsonObject { { u"name"_s, QString::number(i) } }), token);
        });
        QCOMPARE(countStatus(answers, 201), 5);
        QCOMPARE(countStatus(answers, 409), 15);
        QCOMPARE(setup.get(u"/api/Template"_s, token).array().size(), 1000);
    }

    // Reorders of one account on two servers at once: each is whole, none fails.
    void concurrentReordersOnTwoServersStayWhole()
    {
        const QString url = freshDatabase();
        const auto a = serverOn(url);
        const auto b = serverOn(url);
        QVERIFY(a && b);
        ApiClient setup(a->host(), a->port());
        const QString token = setup.signUp(u"排序者"_s);
        QJsonArray tasks;
        for (int i = 0; i < 8; ++i)
            tasks.append(QJsonObject { { u"name"_s, QString::number(i) }, { u"status"_s, 0 } });
        QList<qint64> ids;
        for (const QJsonValue &task : setup.post(u"/FocusItem/list"_s, toJson(tasks), token).array())
            ids.append(task.toObject().value(u"id"_s).toInteger());
        QList<qint64> templateIds;
        for (int i = 0; i < 8; ++i)
            templateIds.append(
                setup.post(u"/api/Template"_s, R"({"name":"t"})", token).object().value(u"id"_s).toInteger());
        QCOMPARE(ids.size(), 8);

        const std::vector<Answer> answers = atOnce({ a.get(), b.get() }, 40, [&](ApiClient &api, int i) {
            std::vector<int> order(8);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
            if (i % 2 == 0) {
                QJsonObject indices;
                for (int k = 0; k < 8; ++k)
                    indices.insert(QString::number(ids[k]), order[size_t(k)]);
                return api.put(u"/FocusItem/updateindex"_s, toJson(indices), token);
            }
            QJsonArray sequence;
            for (int k : order)
                sequence.append(templateIds[k]);
            return api.put(u"/api/Template/reorder"_s, toJson(sequence), token);
        });
        QCOMPARE(countStatus(answers, 204), 40);

        // The last reorder to commit decided every index: they are a permutation.
        const QJsonObject snapshot = snapshotOf(setup, token);
        for (const QString &list : { u"items"_s, u"todoTemplates"_s }) {
            QList<int> indices;
            for (const QJsonValue &record : snapshot.value(list).toArray())
                indices.append(record.toObject().value(u"index"_s).toInt());
            std::sort(indices.begin(), indices.end());
            QCOMPARE(indices, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        }
    }

    void signInFailuresCountOnEveryServer()
    {
        const QString clock = m_dir.filePath(u"clock"_s);
        {
            QSaveFile file(clock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("2024-05-01T09:00:00Z");
            QVERIFY(file.commit());
        }
        const QString url = freshDatabase();
        const QStringList frozen { u"--clock-file"_s, clock };
        const auto a = serverOn(url, frozen);
        const auto b = serverOn(url, frozen);
        QVERIFY(a && b);
        ApiClient onA(a->host(), a->port());
        ApiClient onB(b->host(), b->port());
        QVERIFY(!onA.signUp(u"健忘"_s).isEmpty());
        const QByteArray wrong = R"({"Username":"健忘","Password":"not-it"})";
        for (int i = 0; i < 5; ++i)
            QCOMPARE(onA.send("POST", u"/login"_s, wrong, {}, false).status, 401);
        const ApiReply refused = onB.send("POST", u"/login"_s, wrong, {}, false);
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.headers.value("retry-after"), QByteArray("1"));
    }

    void keepsItsSchemaVersionInATable()
    {
        QString database;
        const QString url = freshDatabase(&database);
        QVERIFY(serverOn(url));
        QCOMPARE(sql(database, u"SELECT version FROM schema_version"_s).toInt(), 4);
        QCOMPARE(sql(database, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        // The generated ids are 64-bit, as are points and times.
        QCOMPARE(sql(database,
                     u"SELECT data_type FROM information_schema.columns WHERE table_name = 'tasks' "
                     "AND column_name = 'id'"_s)
                     .toString(),
            u"bigint"_s);

        sql(database, u"UPDATE schema_version SET version = 99"_s);
        ServerProcess newer(Engine::postgresql);
        newer.setDatabasePath(url);
        QVERIFY(!newer.start());
        QVERIFY(newer.process().state() == QProcess::NotRunning || newer.process().waitForFinished(5000));
        QCOMPARE(newer.process().exitCode(), 1);
        QVERIFY(newer.standardError().contains("schema version 99"));
    }

    // Servers started together on a new database: one migrates, the other waits and finds it done.
    void serversStartedTogetherMigrateOnce()
    {
        QString database;
        const QString url = freshDatabase(&database);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < 3; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(ServerProcess::binary(), { u"--listen"_s, u"127.0.0.1:0"_s, u"--db"_s, url });
            processes.push_back(std::move(process));
        }
        for (const auto &process : processes) {
            QByteArray out;
            while (!out.contains('\n') && process->waitForReadyRead(10000))
                out += process->readAllStandardOutput();
            QVERIFY2(out.startsWith("listening on "), process->readAllStandardError().constData());
        }
        QCOMPARE(sql(database, u"SELECT version FROM schema_version"_s).toInt(), 4);
        QCOMPARE(sql(database, u"SELECT COUNT(*) FROM schema_version"_s).toInt(), 1);
        for (const auto &process : processes) {
            process->terminate();
            QVERIFY(process->waitForFinished(5000));
            QCOMPARE(process->exitCode(), 0);
        }
    }

    void urlForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("passwordFrom");
        QTest::newRow("socket, password in the URL") << int(PostgresCluster::Form::socket) << QString();
        QTest::newRow("host and port, password in the URL") << int(PostgresCluster::Form::tcp) << QString();
        QTest::newRow("socket, PGPASSWORD") << int(PostgresCluster::Form::socketWithoutPassword) << u"PGPASSWORD"_s;
        QTest::newRow("socket, PGPASSFILE") << int(PostgresCluster::Form::socketWithoutPassword) << u"PGPASSFILE"_s;
    }
    void urlForms()
    {
        QFETCH(int, form);
        QFETCH(QString, passwordFrom);
        QString database;
        freshDatabase(&database);
        ServerProcess server(Engine::postgresql);
        server.setDatabasePath(m_cluster->url(database, PostgresCluster::Form(form)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"PGPASSWORD"_s);
        environment.insert(u"PGPASSFILE"_s, m_dir.filePath(u"none"_s));
        if (passwordFrom == u"PGPASSWORD") {
            environment.insert(u"PGPASSWORD"_s, m_cluster->password());
        } else if (passwordFrom == u"PGPASSFILE") {
            const QString file = m_dir.filePath(u"pgpass"_s);
            QFile pgpass(file);
            QVERIFY(pgpass.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pgpass.write(u"*:*:%1:%2:%3\n"_s.arg(database, m_cluster->user(), m_cluster->password()).toUtf8());
            pgpass.close();
            // libpq ignores a password file others can read.
            QVERIFY(pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
            environment.insert(u"PGPASSFILE"_s, file);
        }
        server.process().setProcessEnvironment(environment);
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        const QString token = api.signUp(u"形式"_s);
        QVERIFY(!token.isEmpty());
        QCOMPARE(api.post(u"/Reward/points"_s, "5", token).body, QByteArray("5"));
        QCOMPARE(server.stop(), 0);
        QVERIFY(!server.standardError().contains(m_cluster->password().toUtf8()));
    }

    // The password reaches no message: not when the URL is wrong, not when the database refuses.
    void neverShowsThePassword_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("says");
        const QString socket = m_cluster->socketDirectory();
        const QString port = QString::number(m_cluster->port());
        QTest::newRow("wrong password") << u"postgresql://quendra:Wrong-Secret-8841@127.0.0.1:%1/postgres"_s.arg(port)
                                        << u"Wrong-Secret-8841"_s << 1 << QByteArray("password authentication failed");
        QTest::newRow("unknown database")
            << u"postgresql://quendra:%1@/no_such_db?host=%2&port=%3"_s.arg(m_cluster->password(), socket, port)
            << m_cluster->password() << 1 << QByteArray("no_such_db");
        QTest::newRow("unusable URL") << u"postgresql://quendra:Wrong-Secret-8841@127.0.0.1:%1/"_s.arg(port)
                                      << u"Wrong-Secret-8841"_s << 2 << QByteArray("--db");
        QTest::newRow("unknown parameter")
            << u"postgresql://quendra:Wrong-Secret-8841@/q?host=%1&options=x"_s.arg(socket) << u"Wrong-Secret-8841"_s
            << 2 << QByteArray("options");
        QTest::newRow("nobody listening")
            << u"postgresql://quendra:Wrong-Secret-8841@127.0.0.1:1/q?connect_timeout=2"_s << u"Wrong-Secret-8841"_s
            << 1 << QByteArray("Cannot open the database postgresql://quendra@127.0.0.1:1/q");
    }
    void neverShowsThePassword()
    {
        QFETCH(QString, db);
        QFETCH(QString, secret);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        QByteArray output;
        QCOMPARE(runToExit(db, QProcessEnvironment::systemEnvironment(), &output), exitCode);
        QVERIFY2(output.contains(says), output.constData());
        QVERIFY2(!output.contains(secret.toUtf8()), output.constData());
    }

    // Each worker's connection dies with the database server; every request after the restart is
    // answered as if nothing had happened.
    void carriesOnAfterTheDatabaseServerRestarts()
    {
        const QString url = freshDatabase();
        const auto server = serverOn(url);
        QVERIFY(server);
        ApiClient api(server->host(), server->port());
        const QString token = api.signUp(u"坚持"_s);
        // Every worker has used its connection.
        QCOMPARE(countStatus(atOnce({ server.get() }, 24,
                                 [&token](ApiClient &c, int) { return c.post(u"/Reward/points"_s, "1", token); }),
                     200),
            24);

        QString error;
        QVERIFY2(m_cluster->restart(&error), qPrintable(error));

        const std::vector<Answer> answers = atOnce({ server.get() }, 24,
            [&token](ApiClient &c, int) { return c.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token); });
        QCOMPARE(countStatus(answers, 200), 24);
        QCOMPARE(api.post(u"/Reward/points"_s, "1", token).body, QByteArray("25"));
        QVERIFY(!server->standardError().contains(m_cluster->password().toUtf8()));
    }

    // A change made through one server reaches the streams another holds, within a second; and
    // still after the database server restarts (the listener connects again and catches up).
    void changesReachTheStreamsOfEveryServer()
    {
        const QString url = freshDatabase();
        const auto holding = serverOn(url);
        const auto writing = serverOn(url);
        QVERIFY(holding && writing);
        ApiClient api(writing->host(), writing->port());
        const QString token = api.signUp(u"两台"_s);
        EventStreamClient stream(holding->host(), holding->port());
        QCOMPARE(stream.open(token), 200);
        QCOMPARE(stream.nextSeq(2000), 0);
        for (qint64 expected = 1; expected <= 3; ++expected) {
            QCOMPARE(api.post(u"/Reward/points"_s, "1", token).status, 200);
            QCOMPARE(stream.nextSeq(1000), expected);
        }

        QString error;
        QVERIFY2(m_cluster->restart(&error), qPrintable(error));
        QCOMPARE(api.post(u"/Reward/points"_s, "1", token).status, 200);
        // Heard live, or sent when the listener is back (which may first repeat the number the
        // stream had): within its retry either way.
        qint64 heard = stream.nextSeq(10'000);
        if (heard == 3)
            heard = stream.nextSeq(10'000);
        QCOMPARE(heard, 4);
        QCOMPARE(api.post(u"/Reward/points"_s, "1", token).status, 200);
        QCOMPARE(stream.nextSeq(1000), 5);
        QCOMPARE(api.get(u"/sync/changes?since=4"_s, token)
                     .object()
                     .value(u"user"_s)
                     .toObject()
                     .value(u"points"_s)
                     .toInteger(),
            5);
    }
};

QTEST_GUILESS_MAIN(TestServerPostgresql)
#include "test_server_postgresql.moc"
