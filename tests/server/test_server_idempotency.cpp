// Writes that carry an Idempotency-Key: made once, and their first answer given again, byte for
// byte, to every retry; on one server, across a restart, and across two servers on one database.
#include "api_client.h"
#include "postgres_cluster.h"
#include "server_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// What a change left behind, read from the account's snapshot.
using Measure = std::function<qint64(const QJsonObject &snapshot)>;
// Runs between the first request and its retry.
using Between = std::function<void(ApiClient &, const QString &token)>;

// Writes the request out byte by byte and hands it to exchange(), so that a test can send a key
// with odd bytes in it, or several key fields: each entry of keys becomes a header line of its
// own, unchecked.
ApiReply keyed(ApiClient &api, const QByteArray &method, const QString &path, const QByteArray &body,
    const QString &token, const QList<QByteArray> &keys)
{
    QByteArray request = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // A null token, as QString() gives, leaves the Authorization header out. An empty but non-null
    // one would still send it, with nothing after Bearer.
    if (!token.isNull())
        request += "Authorization: Bearer " + token.toUtf8() + "\r\n";
    for (const QByteArray &key : keys)
        request += "Idempotency-Key: " + key + "\r\n";
    // A DELETE carries no length, so its body must be empty; otherwise the bytes after the blank
    // line would belong to no request.
    if (method != "DELETE")
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return api.exchange(request + "\r\n" + body);
}

// The list is spelled out to pick the overload above; passing key alone would call this same
// function again without end.
ApiReply keyed(ApiClient &api, const QByteArray &method, const QString &path, const QByteArray &body,
    const QString &token, const QByteArray &key)
{
    return keyed(api, method, path, body, token, QList<QByteArray> { key });
}

// The Chinese text takes more bytes than characters in UTF-8, so keyed() must take Content-Length
// from the encoded body.
QJsonObject task(const QString &name)
{
    return QJsonObject { { u"name"_s, name }, { u"content"_s, u"笔记"_s }, { u"level"_s, 2 },
        { u"subtasks"_s, QJsonArray { QJsonObject { { u"content"_s, u"第一步"_s }, { u"isComplete"_s, false } } } },
        { u"status"_s, 0 }, { u"index"_s, 3 }, { u"color"_s, u"4294198070"_s } };
}

// The body is an array even for a single task: tasks(3) names them 任务 0 to 任务 2.
QByteArray tasks(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(task(u"任务 "_s + QString::number(i)));
    return toJson(list);
}

// The lambda copies field, because it outlives this call inside the test's data table. A snapshot
// without the field counts as 0.
Measure countOf(const QString &field)
{
    return [field](const QJsonObject &snapshot) { return qint64(snapshot.value(field).toArray().size()); };
}

// A missing user or points reads as 0, so a failed snapshot can look like an account without
// points.
qint64 points(const QJsonObject &snapshot)
{
    return snapshot.value(u"user"_s).toObject().value(u"points"_s).toInteger();
}

} // namespace

// Lets the two function types be columns of a data table, which stores its cells by meta type. The
// macro specialises a Qt template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Measure)
Q_DECLARE_METATYPE(Between)

class TestServerIdempotency : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read once, so that the later clock settings are exact offsets from the time the server was
    // started with.
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    // Declared after m_dir and before m_api, so that on destruction the client goes first, then
    // the server, and only then the directory with its clock file.
    ServerProcess m_server;
    std::unique_ptr<ApiClient> m_api;
    // Numbers the accounts user1, user2 and so on; the name must be new each time, as registering
    // a taken one is refused.
    int m_users = 0;
    QString m_token; // for tests that change nothing of it

    // Every start gets the same clock file, the second server and the restarted one included, so
    // all of them go by one time.
    QStringList arguments() const { return { u"--clock-file"_s, m_dir.filePath(u"clock"_s) }; }

    // Also called while the server runs. QSaveFile writes beside the target and renames on commit,
    // so a reader finds the old time or the new one, never half of one. A failed check leaves only
    // this helper; the calling test goes on, though it is marked as failed.
    void setClock(const QDateTime &time)
    {
        QSaveFile file(m_dir.filePath(u"clock"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(time.toString(Qt::ISODate).toUtf8());
        QVERIFY(file.commit());
    }

    // Only warns on failure, since QVERIFY returns without a value and cannot stand in a function
    // that returns one. The caller then gets an empty token, and its own checks fail.
    QString newUser()
    {
        const QString token = m_api->signUp(u"user"_s + QString::number(++m_users));
        if (token.isEmpty())
            qWarning("cannot sign up");
        return token;
    }

    QJsonObject snapshotOf(const QString &token)
    {
        return m_api->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).object();
    }

    // Runs sql on the server's database from beside it; the first column of the first row.
    QVariant sqlValue(const QString &sql)
    {
        // Here databasePath() is a URL whose path is the database name after a slash, so /name
        // becomes name. Without a cluster the result is an invalid QVariant.
        if (m_server.engine() == ServerProcess::Engine::postgresql) {
            QString error;
            PostgresCluster *cluster = PostgresCluster::shared(&error);
            const QString database = QUrl(m_server.databasePath()).path().mid(1);
            return cluster ? cluster->query(database, sql) : QVariant();
        }
        QVariant value;
        {
            // The inner block destroys the query and the database handle before removeDatabase(),
            // which must not run while either still uses the connection. Removing it frees the
            // name for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"beside"_s);
            db.setDatabaseName(m_server.databasePath());
            QSqlQuery query(db);
            // The value stays invalid when opening or the statement fails, and also when there is
            // no row, as after creating a trigger. Callers that change the schema see a failure
            // only in the server's next answer.
            if (db.open() && query.exec(sql) && query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(u"beside"_s);
        return value;
    }

private Q_SLOTS:
    // The clock file must exist before the server is started on it, and the host and port are
    // asked for only once it runs.
    void initTestCase()
    {
        setClock(m_now);
        QVERIFY2(m_server.start(arguments()), qPrintable(m_server.error()));
        m_api = std::make_unique<ApiClient>(m_server.host(), m_server.port());
        m_token = newUser();
        QVERIFY(!m_token.isEmpty());
    }

    // Without the key each of these would be made twice (or answered 404 or 409 the second time).
    void retryGetsTheFirstAnswerAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<Measure>("measure");
        // The difference in measure across the first request, the between step and the retry
        // together, not across one request.
        QTest::addColumn<qint64>("change");
        QTest::addColumn<Between>("between");

        // An empty std::function tests as false, so these rows send the retry straight after the
        // first request.
        const Between nothing;
        QTest::newRow("points") << QByteArray("POST") << u"/Reward/points"_s << QByteArray("150") << 200
                                << Measure(&points) << qint64(150) << nothing;
        QTest::newRow("one task") << QByteArray("POST") << u"/FocusItem/list"_s << tasks(1) << 200
                                  << countOf(u"items"_s) << qint64(1) << nothing;
        QTest::newRow("1000 tasks") << QByteArray("POST") << u"/FocusItem/list"_s << tasks(1000) << 200
                                    << countOf(u"items"_s) << qint64(1000) << nothing;
        QTest::newRow("template") << QByteArray("POST") << u"/api/Template"_s
                                  << QByteArray(R"({"name":"晨跑","subtasks":["出门"],"level":1})") << 201
                                  << countOf(u"todoTemplates"_s) << qint64(1) << nothing;
        QTest::newRow("reward") << QByteArray("POST") << u"/Reward"_s << QByteArray(R"({"name":"奶茶","level":0})")
                                << 201 << countOf(u"rewardItems"_s) << qint64(1) << nothing;
        // The test puts the id of a reward it has just made in place of {item}. The count goes
        // from 1 to 0, and the retry must still answer 204.
        QTest::newRow("delete") << QByteArray("DELETE") << u"/Reward/{item}"_s << QByteArray() << 204
                                << countOf(u"rewardItems"_s) << qint64(-1) << nothing;
        // A refusal is an answer too: kept, and given again once the points are there.
        QTest::newRow("refused deduction")
            << QByteArray("POST") << u"/Reward/points/deduct"_s << QByteArray("300") << 400 << Measure(&points)
            << qint64(1000) << Between([](ApiClient &api, const QString &token) {
                   // The account starts at 0, so deducting 300 is refused; then 1000 points come
                   // in. Had the retry run afresh it would succeed and leave 700, hence the
                   // expected change of 1000. A failed check here leaves only the lambda.
                   QCOMPARE(api.post(u"/Reward/points"_s, "1000", token).status, 200);
               });
    }

    void retryGetsTheFirstAnswerAndChangesNothing()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(Measure, measure);
        QFETCH(qint64, change);
        QFETCH(Between, between);

        // A new account for each row lets all rows use the key retry-1 and start from known
        // counts.
        const QString token = newUser();
        // Made in every row and before the first measure, so it is part of the baseline: the
        // reward row goes from 1 to 2. It is sent without a key.
        const qint64 item = m_api->post(u"/Reward"_s, R"({"name":"旧的"})", token).object().value(u"id"_s).toInteger();
        path.replace(u"{item}"_s, QString::number(item));
        const qint64 before = measure(snapshotOf(token));

        const ApiReply first = keyed(*m_api, method, path, body, token, "retry-1");
        QCOMPARE(first.status, status);
        if (between)
            between(*m_api, token);
        // The same method, path, body and key as before, so only a kept answer can match in
        // status, content type and body even when the state has changed since.
        const ApiReply retry = keyed(*m_api, method, path, body, token, "retry-1");
        QCOMPARE(retry.status, first.status);
        QCOMPARE(retry.contentType, first.contentType);
        QCOMPARE(retry.body, first.body);
        // Measured after both requests: 150 points sent twice must add 150, where a second run
        // would make it 300.
        QCOMPARE(measure(snapshotOf(token)) - before, change);
    }

    void sameKeyForAnotherRequestIsRefused()
    {
        const QString token = newUser();
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", token, "k").status, 200);
        // Same path and key, but another body; the further case below keeps the body and changes
        // the path. Either must give 422.
        const ApiReply otherBody = keyed(*m_api, "POST", u"/Reward/points"_s, "101", token, "k");
        QCOMPARE(otherBody.status, 422);
        QVERIFY(otherBody.object().value(u"error"_s).toString().contains(u"Idempotency-Key"_s));
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points/deduct"_s, "100", token, "k").status, 422);
        // The two refusals have not displaced the kept answer: the original request still gets
        // 100, and the balance shows that nothing was added or deducted.
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", token, "k").body, QByteArray("100"));
        QCOMPARE(points(snapshotOf(token)), 100);

        const qint64 id = m_api->post(u"/FocusItem/list"_s, tasks(1), token).array().first()[u"id"_s].toInteger();
        const QString path = u"/FocusItem/"_s + QString::number(id);
        QCOMPARE(keyed(*m_api, "PUT", path, toJson(task(u"改名"_s)), token, "m").status, 204);
        // The path is the same, but the method differs, and so does the body, which is empty here.
        // The task must survive the refused DELETE.
        QCOMPARE(keyed(*m_api, "DELETE", path, {}, token, "m").status, 422);
        QCOMPARE(snapshotOf(token).value(u"items"_s).toArray().size(), 1);
    }

    // Both accounts use one key with different bodies. If keys were common to all accounts, the
    // second request would be refused with 422 and its balance would stay 0.
    void keysArePerAccount()
    {
        const QString one = newUser();
        const QString other = newUser();
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", one, "shared").body, QByteArray("100"));
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "250", other, "shared").body, QByteArray("250"));
        QCOMPARE(points(snapshotOf(one)), 100);
        QCOMPARE(points(snapshotOf(other)), 250);
    }

    // Registration has no account yet: its keys belong to the name asked for.
    void registrationRetryIsNotTakenForAnotherUser()
    {
        const QByteArray form = R"({"Username":"新来的","Password":"pw-1"})";
        const ApiReply first = keyed(*m_api, "POST", u"/Login/register"_s, form, QString(), "signup");
        QCOMPARE(first.status, 200);
        const ApiReply retry = keyed(*m_api, "POST", u"/Login/register"_s, form, QString(), "signup");
        QCOMPARE(retry.status, 200);
        QCOMPARE(retry.body, first.body);
        // Same name and key but another password: the key is found under the name, and the
        // differing body makes it a conflict.
        QCOMPARE(keyed(*m_api, "POST", u"/Login/register"_s, R"({"Username":"新来的","Password":"pw-2"})", QString(),
                     "signup")
                     .status,
            422);
        // Under a fresh key the same form is a new request and meets the taken name. This shows
        // that the 200 for the retry above came from the kept answer.
        QCOMPARE(keyed(*m_api, "POST", u"/Login/register"_s, form, QString(), "another").status, 409);
        // The first password still signs in, so none of the later attempts replaced the account.
        QCOMPARE(m_api->send("POST", u"/login"_s, form, {}, false).status, 200);
    }

    void malformedKeysAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<QByteArray>>("keys");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        const QString points = u"/Reward/points"_s;
        const QString malformed = u"Idempotency-Key must be 1 to 255 visible ASCII characters (no blanks)"_s;
        QTest::newRow("empty") << points << QList<QByteArray> { "" } << 400 << malformed;
        // One past the limit; the last row, with 253 + 2 = 255 characters, is right on it.
        QTest::newRow("256 characters") << points << QList<QByteArray> { QByteArray(256, 'k') } << 400 << malformed;
        QTest::newRow("blank inside") << points << QList<QByteArray> { "two words" } << 400 << malformed;
        QTest::newRow("tab inside") << points << QList<QByteArray> { "tab\there" } << 400 << malformed;
        QTest::newRow("non-ASCII") << points << QList<QByteArray> { "caf\xc3\xa9" } << 400 << malformed;
        // The HTTP parser refuses other control bytes in any field before a route sees them, and
        // closes the connection.
        QTest::newRow("DEL") << points << QList<QByteArray> { "del\x7f" } << 400 << u"Malformed request"_s;
        // Each key is valid alone; it is their number that is refused. This row is why keyed()
        // takes a list.
        QTest::newRow("two fields") << points << QList<QByteArray> { "one", "two" } << 400
                                    << u"Send one Idempotency-Key header, not several"_s;
        QTest::newRow("registration") << u"/Login/register"_s << QList<QByteArray> { "two words" } << 400 << malformed;
        QTest::newRow("sign-in") << u"/login"_s << QList<QByteArray> { QByteArray(300, 'k') } << 400 << malformed;
        // The characters ! and ~ are the two ends of visible ASCII, 0x21 and 0x7E, so this row
        // checks both bounds of the range along with the length.
        QTest::newRow("255 visible characters")
            << points << QList<QByteArray> { QByteArray(253, 'k') + "!~" } << 200 << QString();
    }

    void malformedKeysAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QList<QByteArray>, keys);
        QFETCH(int, status);
        QFETCH(QString, error);

        // The path decides the rest: points go with a token and a number, the two login routes
        // with a form and no token. The name in the form is never registered, since its only
        // registration is refused for the key.
        const bool signedIn = path == u"/Reward/points";
        const QByteArray body = signedIn ? "5" : R"({"Username":"键","Password":"pw"})";
        // Read anew for each row, because the accepted row adds 5 points to this account.
        const qint64 before = points(snapshotOf(m_token));
        const ApiReply reply = keyed(*m_api, "POST", path, body, signedIn ? m_token : QString(), keys);
        QCOMPARE(reply.status, status);
        if (status == 400) {
            QCOMPARE(reply.object().value(u"error"_s).toString(), error);
            QCOMPARE(points(snapshotOf(m_token)), before);
        }
    }

    // A failure is no answer: the retry runs the request again, and succeeds once the database
    // takes the change.
    void failuresAreNotKept()
    {
        const QString token = newUser();
        const bool postgres = m_server.engine() == ServerProcess::Engine::postgresql;
        // Both forms make every insert into tasks fail. NOT VALID is needed as earlier tests have
        // left tasks behind: without it PostgreSQL would check those rows too and refuse the
        // constraint itself.
        sqlValue(postgres ? u"ALTER TABLE tasks ADD CONSTRAINT refuse_all CHECK (false) NOT VALID"_s
                          : u"CREATE TRIGGER refuse_all BEFORE INSERT ON tasks BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
        QCOMPARE(keyed(*m_api, "POST", u"/FocusItem/list"_s, tasks(1), token, "after-failure").status, 500);
        // Must be undone before the retry, and for the later tests that add tasks. The retry then
        // repeats key and body exactly, and one task in the snapshot shows that the failed attempt
        // left none.
        sqlValue(postgres ? u"ALTER TABLE tasks DROP CONSTRAINT refuse_all"_s : u"DROP TRIGGER refuse_all"_s);
        QCOMPARE(keyed(*m_api, "POST", u"/FocusItem/list"_s, tasks(1), token, "after-failure").status, 200);
        QCOMPARE(snapshotOf(token).value(u"items"_s).toArray().size(), 1);
    }

    // All at once, on two servers: one of them makes the change, and every answer is its answer.
    void concurrentRequestsWithOneKeyMakeOneChange()
    {
        // Shares the engine, the database and the clock file with m_server, so the two can agree
        // on a key only through the database.
        ServerProcess second(m_server.engine());
        second.setDatabasePath(m_server.databasePath());
        QVERIFY2(second.start(arguments()), qPrintable(second.error()));
        const QString token = newUser();
        const QByteArray body = tasks(3);

        constexpr int kRequests = 8;
        // Sized before the threads start, so each writes its own element without a lock and
        // nothing is moved meanwhile.
        std::vector<ApiReply> replies(kRequests);
        std::latch start(kRequests);
        std::vector<std::thread> threads;
        for (int i = 0; i < kRequests; ++i) {
            ServerProcess &server = i % 2 ? second : m_server;
            // The index, host and port are copied, as the loop moves on while the thread runs; the
            // rest is taken by reference and lives until the joins. Each thread has its own client
            // and waits at the latch until all eight are ready.
            threads.emplace_back([&, i, host = server.host(), port = server.port()] {
                ApiClient api(host, port);
                start.arrive_and_wait();
                replies[size_t(i)] = keyed(api, "POST", u"/FocusItem/list"_s, body, token, "at-once");
            });
        }
        // Joined before the first QCOMPARE: a failing check returns at once, and destroying a
        // thread not yet joined would end the program.
        for (std::thread &thread : threads)
            thread.join();
        for (const ApiReply &reply : replies) {
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body, replies.front().body);
        }
        // One change makes 3 tasks; eight separate ones would make 24.
        QCOMPARE(snapshotOf(token).value(u"items"_s).toArray().size(), 3);
    }

    void keptAnswersOutliveARestart()
    {
        const QString token = newUser();
        const ApiReply first = keyed(*m_api, "POST", u"/Reward/points"_s, "70", token, "before-restart");
        QCOMPARE(first.status, 200);
        QCOMPARE(m_server.stop(), 0);
        QVERIFY2(m_server.start(arguments()), qPrintable(m_server.error()));
        // The client is made anew because the restarted server may listen on another port.
        m_api = std::make_unique<ApiClient>(m_server.host(), m_server.port());
        const ApiReply retry = keyed(*m_api, "POST", u"/Reward/points"_s, "70", token, "before-restart");
        QCOMPARE(retry.status, 200);
        // The process that gave the first answer is gone, so an equal body must come from what was
        // stored; a second run would bring the points to 140.
        QCOMPARE(retry.body, first.body);
        QCOMPARE(points(snapshotOf(token)), 70);
    }

    // Runs last: it moves the server's clock a day on.
    void keysExpireAfterADay()
    {
        const QString token = newUser();
        // The answer is the new balance, which tells a kept answer from a fresh one in the steps
        // below.
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", token, "daily").body, QByteArray("100"));
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "1", token, "unused-later").body, QByteArray("101"));

        setClock(m_now.addSecs(23 * 3600));
        // After 23 hours the answer is still the kept 100, although the balance is 101 by now; a
        // fresh run would answer 201.
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", token, "daily").body, QByteArray("100"));
        QCOMPARE(points(snapshotOf(token)), 101);

        // Past the day every kept answer goes; the key is new again, another body is no conflict.
        setClock(m_now.addSecs(25 * 3600));
        // After 25 hours the request runs again: 101 + 100 = 201.
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "100", token, "daily").body, QByteArray("201"));
        // Only the key just used is left. The keys of the earlier tests are gone, and so is
        // unused-later, which nobody has sent again. Counted before the next request, which stores
        // a second row.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM idempotency_keys"_s).toInt(), 1);
        QCOMPARE(keyed(*m_api, "POST", u"/Reward/points"_s, "1", token, "unused-later").body, QByteArray("202"));
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The class has Q_OBJECT in a .cpp file, so
// its moc output must be included after it.
QTEST_GUILESS_MAIN(TestServerIdempotency)
#include "test_server_idempotency.moc"
