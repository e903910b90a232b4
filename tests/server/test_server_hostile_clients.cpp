// What clients that mean harm can do to one running server: each attack answered within bounds,
// the server still serving afterwards and its memory small throughout.
#include "api_client.h"
#include "server_process.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// In seconds, the unit advanceClock() takes.
constexpr qint64 kDay = 24 * 60 * 60;

// Returns null when there is no connection within two seconds, so callers check the pointer before
// they use it.
std::unique_ptr<QTcpSocket> connectTo(int port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(u"127.0.0.1"_s, quint16(port));
    if (!socket->waitForConnected(2000))
        return nullptr;
    return socket;
}

// Reads whatever arrives within ms; stops early once the peer closes.
QByteArray readFor(QTcpSocket &socket, int ms)
{
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // Each wait gets only what is left of ms, so a peer that sends a little at a time cannot
    // stretch the total.
    while (timer.elapsed() < ms && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(int(ms - timer.elapsed())))
            answer += socket.readAll();
    }
    // Bytes that arrived together with the close are still buffered after the loop has ended, so
    // they are fetched here.
    return answer + socket.readAll();
}

QByteArray statusLineOf(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

// There is no event loop behind these calls, so the state only changes while the socket is being
// waited on; the wait of 1 ms lets it notice a close. Whatever arrives meanwhile is thrown away,
// so the answer has to be read before this is called.
bool closedByPeer(QTcpSocket &socket)
{
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(1);
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

// Writes data in pieces while the server still takes it; the server may refuse and close early.
void writeWhileOpen(QTcpSocket &socket, const QByteArray &data)
{
    // 64 KiB at a time, so 2 MiB go out in 32 pieces, and the state is looked at again before each
    // one.
    for (qsizetype at = 0; at < data.size() && socket.state() == QAbstractSocket::ConnectedState; at += 64 * 1024) {
        socket.write(data.mid(at, 64 * 1024));
        // Pushes the piece out and gives the socket a chance to see that the server has closed,
        // for at most half a second.
        socket.waitForBytesWritten(500);
    }
}

// Builds the request as raw bytes. Each field in extraHeaders has to bring its own line end, since
// the last \r\n here is the blank line that closes the head.
QByteArray get(const QString &path, const QString &token, const QByteArray &extraHeaders = {})
{
    return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toUtf8() + "\r\n"
        + extraHeaders + "\r\n";
}

// Names count from 0, so the prefix ok with a count of 1 gives the single task ok0.
QJsonArray tasksNamed(const QString &prefix, int count)
{
    QJsonArray tasks;
    for (int i = 0; i < count; ++i)
        tasks.append(QJsonObject { { u"name"_s, QString(prefix + QString::number(i)) }, { u"status"_s, 0 } });
    return tasks;
}

// Reads the highest resident size the process has reached so far, which Linux keeps as VmHWM in
// /proc. Returns -1 when the file or the line is not there.
qint64 peakRssKb(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From a line such as "VmHWM:   20480 kB" the label's six characters are cut, then the
        // padding, and the first word left is 20480.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// One server process serves every test except the proxy one, which starts its own. Nothing is
// reset in between: the tests keep apart by signing up new users, and the clock they share only
// moves forward.
class TestServerHostileClients : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ServerProcess m_server;
    // The time the server is told, held here so that each advance adds to the last. It starts on
    // the day the snapshot requests ask for.
    QDateTime m_now { QDate(2024, 5, 1), QTime(9, 0), Qt::UTC };
    int m_users = 0;

    // Adds to the test's own time and hands it over through the clock file, so days can pass
    // without waiting. QSaveFile writes to a temporary file and puts it in place on commit, so a
    // reader does not meet a half-written time.
    void advanceClock(qint64 seconds)
    {
        m_now = m_now.addSecs(seconds);
        QSaveFile file(m_dir.filePath(u"clock"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_now.toString(Qt::ISODate).toUtf8());
        QVERIFY(file.commit());
    }

    std::unique_ptr<ApiClient> client() { return std::make_unique<ApiClient>(m_server.host(), m_server.port()); }

    // Returns the token of a fresh account. The name is handed out only on request, for the tests
    // that sign in again by themselves.
    QString newUser(QString *name = nullptr)
    {
        const QString user = u"user"_s + QString::number(++m_users);
        if (name)
            *name = user;
        return client()->signUp(user);
    }

    // Runs sql on the server's database from here, as another process would.
    bool sql(const QString &statement, const QVariantList &values = {})
    {
        bool ok = false;
        {
            // The handle and the query live in this inner block because removeDatabase() needs
            // every user of the connection gone. Removing it then frees the name for the next
            // call.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"direct"_s);
            db.setDatabaseName(m_server.databasePath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(statement);
                for (const QVariant &value : values)
                    query.addBindValue(value);
                ok = query.exec();
                if (!ok)
                    qWarning() << query.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(u"direct"_s);
        return ok;
    }

    // Rows inserted directly need the numeric owner, while a test only holds a token; the snapshot
    // gives the id that belongs to it.
    qint64 userId(const QString &token)
    {
        return client()
            ->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token)
            .object()
            .value(u"user"_s)
            .toObject()
            .value(u"id"_s)
            .toInteger();
    }

private Q_SLOTS:
    // The clock file has to exist before a server is pointed at it, so advanceClock(0) writes the
    // starting time first.
    void initTestCase()
    {
        advanceClock(0);
        QVERIFY2(m_server.start({ u"--clock-file"_s, m_dir.filePath(u"clock"_s) }), qPrintable(m_server.error()));
    }

    void refusesOversizedHeadsAndStopsReading_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        // 2 << 20 is 2 MiB. The line has neither a second space nor a line end, so the refusal has
        // to come while it is still arriving.
        QTest::newRow("request line without end")
            << "GET /" + QByteArray(2 << 20, 'a') << QByteArray("HTTP/1.1 414 URI Too Long");
        // Each filler line has 10 + 100 + 2 = 112 bytes, and the blank line that would end the
        // head is not sent. A server that waits for the whole head would not answer this one.
        QByteArray flood = "GET /api/Template HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        while (flood.size() < (2 << 20))
            flood += "X-Filler: " + QByteArray(100, 'x') + "\r\n";
        QTest::newRow("2 MiB of header fields") << flood << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
        // These 101 fields take only 900 bytes together, so it is their number that is refused and
        // not their size. This head is complete.
        QByteArray many = "GET /api/Template HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < 101; ++i)
            many += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("101 small header fields") << many + "\r\n"
                                                 << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
    }
    // The answer may come while the request is still being written, so writing stops at a close
    // and the reading follows. The status line, the announced close and the close itself are all
    // checked.
    void refusesOversizedHeadsAndStopsReading()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        const auto socket = connectTo(m_server.port());
        QVERIFY(socket);
        writeWhileOpen(*socket, request);
        const QByteArray answer = readFor(*socket, 5000);
        QCOMPARE(statusLineOf(answer), status);
        QVERIFY(answer.contains("Connection: close"));
        QVERIFY(closedByPeer(*socket));
    }

    // The refused body is never taken for the next request on the connection.
    void refusesAnAnnouncedHugeBodyAndClosesUnread()
    {
        // With a valid token the refusal cannot be put down to a missing sign-in; the announced
        // length alone causes it.
        const QString token = newUser();
        const auto socket = connectTo(m_server.port());
        QVERIFY(socket);
        // Announces 209715200 bytes, which is 200 MiB, and sends only the head. The answer has to
        // come within three seconds, before any of the body.
        socket->write("POST /api/Tip HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toUtf8()
            + "\r\nContent-Type: application/json\r\nContent-Length: 209715200\r\n\r\n");
        QVERIFY(socket->waitForReadyRead(3000));
        // What follows as "body" is a request of its own that must never be answered.
        writeWhileOpen(*socket, get(u"/api/Template"_s, token).repeated(1000));
        const QByteArray answer = readFor(*socket, 3000);
        QVERIFY2(answer.startsWith("HTTP/1.1 413 "), answer.left(80).constData());
        // One status line in all that was received: none of the 1000 requests sent in place of the
        // body was answered.
        QCOMPARE(answer.count("HTTP/1.1 "), 1);
        QVERIFY(closedByPeer(*socket));
    }

    void ignoresRangeHeaders()
    {
        const QString token = newUser();
        QCOMPARE(client()->post(u"/FocusItem/list"_s, toJson(tasksNamed(u"range"_s, 50)), token).status, 200);
        const QString path = u"/FocusItem/getmydataV2?TodayStr=20240501"_s;
        const ApiReply whole = client()->get(path, token);
        QByteArray ranges = "Range: bytes=0-";
        // Together with the first one this makes 1000 ranges, each covering the whole body.
        // Honoured literally they would ask for the answer a thousand times over.
        for (int i = 0; i < 999; ++i)
            ranges += ",0-";
        const ApiReply ranged = client()->exchange(get(path, token, ranges + "\r\n"));
        // A served range would be a 206 and several of them a multipart body. A 200 with JSON of
        // the same size means that the header had no effect.
        QCOMPARE(ranged.status, 200);
        QVERIFY(ranged.contentType.startsWith("application/json"));
        QCOMPARE(ranged.body.size(), whole.body.size());
    }

    // Slow and idle clients hold no worker: a normal request is answered at once among them, and
    // each of them is cut off at its limit.
    void slowAndIdleClientsHoldNothing()
    {
        const QString token = newUser();
        constexpr int kSlow = 8;
        constexpr int kIdle = 8;
        std::vector<std::unique_ptr<QTcpSocket>> slow, idle;
        for (int i = 0; i < kSlow + kIdle; ++i) {
            auto socket = connectTo(m_server.port());
            QVERIFY(socket);
            (i < kSlow ? slow : idle).push_back(std::move(socket));
        }
        // This is sent one byte at a time and never to its end, so the slow clients stay in the
        // middle of a request head.
        const QByteArray request = get(u"/api/Template"_s, token);
        QElapsedTimer clock;
        clock.start();
        // -1 means still open; otherwise the milliseconds until the close was noticed.
        std::vector<qint64> slowClosedAt(kSlow, -1), idleClosedAt(kIdle, -1);
        bool normalAsked = false;
        int sent = 0;
        // Leaves time past the latest close that is accepted, 11.5 s, so a connection that is
        // never cut still shows as -1 below.
        while (clock.elapsed() < 14000) {
            // One more byte from every slow client every half second, never a whole request.
            if (clock.elapsed() >= sent * 500 && sent < request.size() - 1) {
                // Byte n goes out at n * 500 ms, so about 20 bytes have been sent after 10 s. A
                // limit on silence alone would not end these connections.
                for (auto &socket : slow) {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        socket->write(request.mid(sent, 1));
                }
                ++sent;
            }
            // After 1.5 s all 16 connections are still within their limits, so the normal request
            // competes with every one of them.
            if (!normalAsked && clock.elapsed() > 1500) {
                normalAsked = true;
                QElapsedTimer normal;
                normal.start();
                QCOMPARE(client()->get(u"/api/Template"_s, token).status, 200);
                QVERIFY2(normal.elapsed() < 1000, qPrintable(QString::number(normal.elapsed())));
            }
            for (int i = 0; i < kSlow; ++i) {
                if (slowClosedAt[i] < 0 && closedByPeer(*slow[i]))
                    slowClosedAt[i] = clock.elapsed();
            }
            for (int i = 0; i < kIdle; ++i) {
                if (idleClosedAt[i] < 0 && closedByPeer(*idle[i]))
                    idleClosedAt[i] = clock.elapsed();
            }
            // Ends early once each connection has been seen closed.
            if (std::ranges::count(slowClosedAt, -1) + std::ranges::count(idleClosedAt, -1) == 0)
                break;
            QTest::qWait(20);
        }
        // Guards against a loop that ended before the normal request was made.
        QVERIFY(normalAsked);
        // A request may take 10 s from its first byte; a connection may sit idle 5 s.
        for (const qint64 at : slowClosedAt)
            QVERIFY2(at >= 9500 && at <= 11500, qPrintable(QString::number(at)));
        // The idle connections were opened just before the clock was started, so a reading
        // slightly under 5 s is right. The later bound leaves room for the polling.
        for (const qint64 at : idleClosedAt)
            QVERIFY2(at >= 4500 && at <= 6500, qPrintable(QString::number(at)));
    }

    // The 512 connections stay open without sending anything. The one after them still gets its
    // TCP connection, so the refusal arrives as an HTTP answer followed by a close.
    void refusesConnectionsPastTheCap()
    {
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < 512; ++i) {
            auto socket = connectTo(m_server.port());
            QVERIFY(socket);
            open.push_back(std::move(socket));
        }
        const auto extra = connectTo(m_server.port());
        QVERIFY(extra);
        QVERIFY(statusLineOf(readFor(*extra, 2000)).startsWith("HTTP/1.1 503 "));
        QVERIFY(closedByPeer(*extra));
        // The server notices these closes in its own time, so the request after this is repeated
        // for up to three seconds. It carries no token, so 401 is the normal answer.
        open.clear();
        // Room again once they are gone.
        QTRY_COMPARE_WITH_TIMEOUT(client()->get(u"/api/Template"_s, {}).status, 401, 3000);
    }

    // While the database is locked the workers wait; once their queue is full the rest are
    // answered 503 at once instead of waiting, and all the others complete once it frees up.
    void aFullQueueAnswersBusyAtOnce()
    {
        const QString token = newUser();
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"locker"_s);
        db.setDatabaseName(m_server.databasePath());
        QVERIFY(db.open());
        // Takes SQLite's write lock at once rather than at the first write, so a request that adds
        // points cannot finish until the rollback.
        QVERIFY(QSqlQuery(db).exec(u"BEGIN IMMEDIATE"_s));

        constexpr int kRequests = 300;
        // Each request adds a single point, so the final balance counts the requests that took
        // effect.
        const QByteArray request = "POST /Reward/points HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
            + token.toUtf8() + "\r\nContent-Type: application/json\r\nContent-Length: 1\r\n\r\n1";
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < kRequests; ++i) {
            auto socket = connectTo(m_server.port());
            QVERIFY(socket);
            socket->write(request);
            socket->waitForBytesWritten(1000);
            sockets.push_back(std::move(socket));
        }
        std::vector<QByteArray> answers(kRequests);
        // Goes round the sockets that have no full status line yet, at most 1 ms each, until all
        // are answered or the time is up. The answers are appended, so the second call carries on
        // where the first one stopped.
        const auto collect = [&](int ms) {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < ms) {
                bool waiting = false;
                for (int i = 0; i < kRequests; ++i) {
                    // A line end shows that the status line is complete, which is all the checks
                    // below need.
                    if (answers[i].contains("\r\n"))
                        continue;
                    waiting = true;
                    sockets[i]->waitForReadyRead(1);
                    answers[i] += sockets[i]->readAll();
                }
                if (!waiting)
                    return;
            }
        };
        collect(1500);
        int busy = 0;
        for (const QByteArray &answer : answers) {
            // While the lock is held there are only two outcomes: still waiting, with nothing
            // received, or refused with 503.
            QVERIFY2(answer.isEmpty() || answer.startsWith("HTTP/1.1 503 "), answer.constData());
            busy += answer.isEmpty() ? 0 : 1;
        }
        QVERIFY2(busy > 0, "no request was refused while the queue was full");

        // Frees the waiting requests. This connection wrote nothing, so there is nothing of its
        // own to undo.
        QVERIFY(QSqlQuery(db).exec(u"ROLLBACK"_s));
        db.close();
        collect(10000);
        int added = 0;
        for (const QByteArray &answer : answers) {
            QVERIFY(answer.startsWith("HTTP/1.1 200 ") || answer.startsWith("HTTP/1.1 503 "));
            added += answer.startsWith("HTTP/1.1 200 ") ? 1 : 0;
        }
        // The 503s were counted before the lock was released, so the sum comes to 300 only if
        // every request that was waiting then ended in a 200.
        QCOMPARE(added + busy, kRequests);
        // Adding 0 returns the balance without changing it. It has to equal the number of 200s: no
        // refused request was counted, and none that was confirmed is missing.
        QCOMPARE(client()->post(u"/Reward/points"_s, "0", token).body.toInt(), added);
        sockets.clear();
        // The handle is still in scope, so it is emptied first; removeDatabase() expects the
        // connection to be out of use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"locker"_s);
    }

    void refusesDatesThatCannotBeWrittenBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("time");
        // In UTC this is 13:59:59 on the first day of year 10000, which no longer fits a year of
        // four digits.
        QTest::newRow("completed past year 9999") << u"completeTime"_s << u"9999-12-31T23:59:59-14:00"_s;
        // One hour ahead of UTC, so in UTC it falls at 23:00 on the day before year 1 begins.
        QTest::newRow("created before year 1") << u"createTime"_s << u"0001-01-01T00:00:00+01:00"_s;
        // 24:00 is the midnight that ends the day, so this is already the start of year 10000.
        QTest::newRow("started at 24:00 of the last day") << u"startTime"_s << u"9999-12-31T24:00"_s;
    }
    void refusesDatesThatCannotBeWrittenBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, time);
        const QString token = newUser();
        const QJsonObject task { { u"name"_s, u"毒"_s }, { field, time } };
        QCOMPARE(client()->post(u"/FocusItem/list"_s, toJson(QJsonArray { task }), token).status, 400);
        // A valid task is needed to try the same date through an update, and it has to survive the
        // refused PUT unchanged.
        const qint64 id = client()
                              ->post(u"/FocusItem/list"_s, toJson(tasksNamed(u"ok"_s, 1)), token)
                              .array()
                              .first()
                              .toObject()
                              .value(u"id"_s)
                              .toInteger();
        QCOMPARE(client()->put(u"/FocusItem/"_s + QString::number(id), toJson(task), token).status, 400);
        const QJsonArray items
            = client()->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).object().value(u"items"_s).toArray();
        // One item named ok0 shows both things: the refused POST stored nothing, and the refused
        // PUT did not rename the task.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().toObject().value(u"name"_s).toString(), u"ok0"_s);
    }

    // A row an older build stored with a date no reader takes costs that row, not the account.
    void anUnreadableStoredDateSkipsOnlyItsRow()
    {
        const QString token = newUser();
        QCOMPARE(client()->post(u"/FocusItem/list"_s, toJson(tasksNamed(u"kept"_s, 2)), token).status, 200);
        // Written past the routes, since they refuse such a date. The owner is bound first and the
        // body second, in the order of the question marks.
        QVERIFY(sql(u"INSERT INTO tasks (owner, complete_day, body) VALUES (?, 100000101, ?)"_s,
            { userId(token), uR"({"name":"old","completeTime":"+010000-01-01T13:59:59.000Z"})"_s }));
        const ApiReply snapshot = client()->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token);
        QCOMPARE(snapshot.status, 200);
        QCOMPARE(snapshot.object().value(u"items"_s).toArray().size(), 2);
        const ApiReply history = client()->get(u"/FocusItem"_s, token);
        QCOMPARE(history.status, 200);
        // The two kept tasks are open, and the row that cannot be read is left out, so the history
        // is empty but still a 200.
        QCOMPARE(history.array().size(), 0);
        // The log line arrives through another process's error output, so it may come a little
        // after the answers.
        QTRY_VERIFY(m_server.standardError().contains("Skipped the unreadable task"));
    }

    // Too many entries in a request give 413, while a single entry that is too long, too full or
    // nested too deep gives 400.
    void capsWhatOneRequestCarries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("1001 tasks") << u"/FocusItem/list"_s << toJson(tasksNamed(u"t"_s, 1001)) << 413;
        // Grows in steps of three bytes to 1048572 and gets one more for the bracket: 349524 empty
        // tasks in 1048573 bytes, just inside 1 MiB. The body's size alone would not give it away;
        // the count has to.
        QByteArray empties = "[{}";
        while (empties.size() < (1 << 20) - 4)
            empties += ",{}";
        QTest::newRow("1 MiB of empty tasks") << u"/FocusItem/list"_s << empties + "]" << 413;
        QJsonArray tips;
        for (int i = 0; i < 1001; ++i)
            tips.append(QJsonObject { { u"content"_s, u"tip"_s } });
        QTest::newRow("1001 tips") << u"/api/Tip"_s << toJson(tips) << 413;
        QStringList pool;
        for (int i = 0; i < 1001; ++i)
            pool.append(u"r"_s);
        QTest::newRow("1001 pool entries")
            << u"/Reward/pool"_s << toJson(QJsonObject { { u"rewards"_s, QJsonArray::fromStringList(pool) } }) << 413;

        // 1001 characters, but 3003 bytes in UTF-8, since this one takes three. The case is named
        // for its length in characters.
        const QString longName(1001, u'名');
        QTest::newRow("task name over 1000 characters")
            << u"/FocusItem/list"_s << toJson(QJsonArray { QJsonObject { { u"name"_s, longName } } }) << 400;
        QTest::newRow("note over 20000 characters")
            << u"/FocusItem/list"_s << toJson(QJsonArray { QJsonObject { { u"content"_s, QString(20001, u'x') } } })
            << 400;
        QJsonArray steps;
        for (int i = 0; i < 1001; ++i)
            steps.append(QJsonObject { { u"content"_s, u"s"_s }, { u"isComplete"_s, false } });
        QTest::newRow("1001 steps") << u"/FocusItem/list"_s
                                    << toJson(QJsonArray { QJsonObject { { u"subtasks"_s, steps } } }) << 400;
        // This is the innermost step. The loop wraps it 16 times, for depth 1 to 16, which makes
        // 17 levels.
        QJsonObject nested { { u"content"_s, u"deep"_s }, { u"isComplete"_s, false } };
        for (int depth = 1; depth < 17; ++depth)
            nested = QJsonObject { { u"content"_s, u"d"_s }, { u"isComplete"_s, false },
                { u"subtasks"_s, QJsonArray { nested } } };
        QTest::newRow("steps 17 deep") << u"/FocusItem/list"_s
                                       << toJson(
                                              QJsonArray { QJsonObject { { u"subtasks"_s, QJsonArray { nested } } } })
                                       << 400;
        QTest::newRow("template step over 1000 characters")
            << u"/api/Template"_s << toJson(QJsonObject { { u"subtasks"_s, QJsonArray { longName } } }) << 400;
        QTest::newRow("reward name over 1000 characters")
            << u"/Reward"_s << toJson(QJsonObject { { u"name"_s, longName }, { u"level"_s, 0 } }) << 400;
        QTest::newRow("description over 20000 characters")
            << u"/Login/updateuserdescription"_s << toJson(QJsonValue(QString(20001, u'x'))) << 400;
        // The largest batch that is accepted, one below the refused 1001, so the limit cannot
        // drift downwards unnoticed.
        QTest::newRow("1000 tasks") << u"/FocusItem/list"_s << toJson(tasksNamed(u"t"_s, 1000)) << 200;
    }
    void capsWhatOneRequestCarries()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QString token = newUser();
        QCOMPARE(client()->post(path, body, token).status, status);
        // A refusal covers the whole request: for a new user neither the items nor the tips may
        // hold anything afterwards, not even the entries before the one over the limit.
        if (status != 200) {
            const QJsonObject snapshot = client()->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).object();
            QCOMPARE(snapshot.value(u"items"_s).toArray().size(), 0);
            QCOMPARE(snapshot.value(u"user"_s).toObject().value(u"tips"_s).toArray().size(), 0);
        }
    }

    // The account is filled to one short of its cap directly: through the routes it takes long.
    void capsWhatOneAccountHolds_data()
    {
        // The first two columns are pieces of SQL: the table with its column list, and the literal
        // that goes beside the owner. They are joined into the statement as text, so they have to
        // stay constants of this test.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("created");
        QTest::newRow("tasks") << u"tasks (owner, body)"_s << uR"('{"name":"t"}')"_s << 100000 << u"/FocusItem/list"_s
                               << toJson(tasksNamed(u"t"_s, 1)) << 200;
        QTest::newRow("templates") << u"templates (owner, body)"_s << uR"('{"name":"t"}')"_s << 1000
                                   << u"/api/Template"_s << QByteArray(R"({"name":"t"})") << 201;
        QTest::newRow("reward items") << u"reward_items (owner, name)"_s << u"'r'"_s << 10000 << u"/Reward"_s
                                      << QByteArray(R"({"name":"r","level":0})") << 201;
    }
    void capsWhatOneAccountHolds()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(int, most);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, created);
        const QString token = newUser();
        // The recursive query counts from 1 to most - 1 and inserts a row for each number, 99999
        // for tasks, in one statement. The bound values follow the question marks: the count
        // first, then the owner.
        QVERIFY(sql(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                    "INSERT INTO "_s
                + table + u" SELECT ?, "_s + columns + u" FROM n"_s,
            { most - 1, userId(token) }));
        // Two more would make 100001, so the batch is refused as a whole. The single task accepted
        // next shows that not even the first of the two was stored.
        if (path == u"/FocusItem/list")
            QCOMPARE(client()->post(path, toJson(tasksNamed(u"two"_s, 2)), token).status, 409);
        QCOMPARE(client()->post(path, body, token).status, created);
        // The request before this one filled the last place, so the same request is now refused,
        // and the message has to name the limit.
        const ApiReply full = client()->post(path, body, token);
        QCOMPARE(full.status, 409);
        QVERIFY(full.object().value(u"error"_s).toString().contains(QString::number(most)));
    }

    // Five wrong passwords are free; then every failure doubles the wait before the next try,
    // which is refused without looking at the password.
    void signInFailuresPerNameMakeTheNextTryWait()
    {
        QString name;
        const QString token = newUser(&name);
        QVERIFY(!token.isEmpty());
        auto api = client();
        // Always the same name, so the failures add up on one account, and only the password
        // varies.
        const auto attempt = [&](const char *password) {
            return api->send("POST", u"/login"_s,
                toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, QString::fromUtf8(password) } }), {},
                false);
        };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt("wrong").status, 401);
        // The right password is refused as well, so the answer says nothing about whether the
        // guess was good.
        ApiReply refused = attempt("secret-pw");
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.headers.value("retry-after"), QByteArray("1"));
        advanceClock(1);
        // Once the wait is over a try is judged again. This sixth failure doubles the wait from 1
        // to 2 seconds.
        QCOMPARE(attempt("wrong").status, 401);
        refused = attempt("secret-pw");
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.headers.value("retry-after"), QByteArray("2"));
        advanceClock(2);
        // After the full two seconds the right password works. Had the count survived it, the
        // wrong try that follows would bring another wait.
        QCOMPARE(attempt("secret-pw").status, 200);
        // Success clears the count.
        QCOMPARE(attempt("wrong").status, 401);
        QCOMPARE(attempt("secret-pw").status, 200);
    }

    void signInFailuresPerAddressMakeItWait()
    {
        QString name;
        QVERIFY(!newUser(&name).isEmpty());
        ApiClient api(m_server.host(), m_server.port());
        // Connects from another loopback address, so these failures are counted apart from those
        // of the other tests.
        api.setSourceAddress(u"127.0.0.9"_s);
        const auto attempt = [&](const QString &user, const char *password) {
            return api.send("POST", u"/login"_s,
                toJson(QJsonObject { { u"Username"_s, user }, { u"Password"_s, QString::fromUtf8(password) } }), {},
                false);
        };
        // Twenty guesses at twenty names, none more than once.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(attempt(u"nobody"_s + QString::number(i), "guess").status, 401);
        // This name has had no failure of its own, so the refusal can only come from the twenty
        // made by the address.
        const ApiReply refused = attempt(name, "secret-pw");
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.headers.value("retry-after"), QByteArray("1"));
        // Other addresses are not held up.
        QCOMPARE(client()
                     ->send("POST", u"/login"_s,
                         toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, u"secret-pw"_s } }), {}, false)
                     .status,
            200);
        // One second is the wait that was announced, and then the address gets through again.
        advanceClock(1);
        QCOMPARE(attempt(name, "secret-pw").status, 200);
    }

    // Behind a reverse proxy every connection comes from the proxy: the address limits count the
    // address the proxy appended to X-Forwarded-For, and only for a proxy the server trusts.
    void behindATrustedProxyEachClientCountsApart()
    {
        // Needs a server of its own because the trusted proxy is given at start. It reads the same
        // clock file, and the clock stands still throughout this test.
        ServerProcess server(ServerProcess::Engine::sqlite);
        QVERIFY2(server.start({ u"--clock-file"_s, m_dir.filePath(u"clock"_s), u"--trusted-proxy"_s, u"127.0.0.2"_s }),
            qPrintable(server.error()));
        QVERIFY(!ApiClient(server.host(), server.port()).signUp(u"proxied"_s).isEmpty());
        // Writes the request by hand to control X-Forwarded-For. The first argument is the address
        // the connection really comes from, the last one what the header claims.
        const auto signIn = [&server](const QString &from, const QString &name, const QByteArray &forwardedFor) {
            ApiClient api(server.host(), server.port());
            api.setSourceAddress(from);
            const QByteArray body = toJson(QJsonObject { { u"Username"_s, name }, { u"Password"_s, u"secret-pw"_s } });
            return api
                .exchange("POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: "
                    + QByteArray::number(body.size()) + "\r\nX-Forwarded-For: " + forwardedFor + "\r\n\r\n" + body)
                .status;
        };
        // Twenty guesses from one client behind the proxy.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(signIn(u"127.0.0.2"_s, u"guess"_s + QString::number(i), "203.0.113.7"), 401);
        QCOMPARE(signIn(u"127.0.0.2"_s, u"proxied"_s, "203.0.113.7"), 429);
        // What the client wrote itself, before the proxy's entry, is not believed.
        QCOMPARE(signIn(u"127.0.0.2"_s, u"proxied"_s, "203.0.113.8, 203.0.113.7"), 429);
        // Another client behind the same proxy signs in.
        QCOMPARE(signIn(u"127.0.0.2"_s, u"proxied"_s, "203.0.113.8"), 200);
        // A client that is not the proxy cannot choose its address.
        QCOMPARE(signIn(u"127.0.0.3"_s, u"proxied"_s, "203.0.113.7"), 200);
    }

    // Passwords are hashed on threads of their own: a flood of sign-ins from many addresses does
    // not slow the routes of signed-in users.
    void aSignInFloodLeavesOtherRoutesFast()
    {
        const QString token = newUser();
        std::atomic<bool> flooding { true };
        std::atomic<int> attempts { 0 };
        std::vector<std::thread> flood;
        for (int t = 0; t < 8; ++t) {
            // The loop variable is captured by value, because each thread must keep its own number
            // while the loop moves on. The counters are shared and therefore atomic.
            flood.emplace_back([&, t] {
                ApiClient api(m_server.host(), m_server.port());
                api.setSourceAddress(u"127.0.1."_s + QString::number(t + 1));
                for (int i = 0; flooding; ++i) {
                    api.send("POST", u"/login"_s,
                        toJson(QJsonObject {
                            { u"Username"_s, u"flood%1-%2"_s.arg(t).arg(i) }, { u"Password"_s, u"guess"_s } }),
                        {}, false);
                    ++attempts;
                }
            });
        }
        // Gives the threads time to get their sign-ins going before the first measurement.
        QTest::qWait(300);
        qint64 slowest = 0;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(client()->get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).status, 200);
            // The slowest of 20 requests counts, not the average, so a single stall is enough to
            // fail.
            slowest = std::max(slowest, timer.elapsed());
            QTest::qWait(50);
        }
        // Each thread finishes the request it is in and then leaves its loop, so the joins wait
        // for one request at most.
        flooding = false;
        for (std::thread &t : flood)
            t.join();
        // More tries than threads, so at least one thread came round again and the load was real.
        QVERIFY(attempts > 8);
        QVERIFY2(slowest < 1000, qPrintable(QString::number(slowest)));
    }

    void tokensExpireAfterThirtyDaysUnused()
    {
        const QString used = newUser();
        const QString forgotten = newUser();
        const QString path = u"/api/Template"_s;
        for (int i = 0; i < 2; ++i) {
            // Two steps of 29 days make 58. The token used after each step was never idle for 30
            // days, while the forgotten one was idle for all 58.
            advanceClock(29 * kDay);
            QCOMPARE(client()->get(path, used).status, 200); // each use starts the 30 days again
        }
        QCOMPARE(client()->get(path, forgotten).status, 401);

        // One second past 30 days without use.
        advanceClock(30 * kDay + 1);
        QCOMPARE(client()->get(path, used).status, 401);
        // Expired sessions are deleted by the next sign-in whoever makes it.
        QVERIFY(!newUser().isEmpty());
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"count"_s);
        db.setDatabaseName(m_server.databasePath());
        QVERIFY(db.open());
        QSqlQuery count(db);
        QVERIFY(count.exec(u"SELECT COUNT(*) FROM sessions"_s) && count.next());
        // The clock has just passed 30 days without use for every earlier session, those of the
        // other tests included, so only the one from this sign-up is left.
        QCOMPARE(count.value(0).toInt(), 1);
        // The query is emptied before the handle, and both before the removal, as the connection
        // must not be in use by then.
        count = QSqlQuery();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"count"_s);
    }

    void signingOutRevokesTheToken()
    {
        const QString token = newUser();
        const QString other = newUser();
        QCOMPARE(client()->post(u"/logout"_s, {}, token).status, 204);
        QCOMPARE(client()->get(u"/api/Template"_s, token).status, 401);
        // Signing out needs a valid session itself, so the second call with the same token is
        // refused.
        QCOMPARE(client()->post(u"/logout"_s, {}, token).status, 401);
        // Only the given token is revoked; another user's session goes on.
        QCOMPARE(client()->get(u"/api/Template"_s, other).status, 200);
    }

    // Last: the peak through every case above.
    void memoryStayedSmall()
    {
        QCOMPARE(client()->get(u"/api/Template"_s, {}).status, 401); // still serving
        // Read while the server is still running, since its /proc entry goes away with the
        // process. The separate server of the proxy test is not included.
        const qint64 peakKb = peakRssKb(m_server.process().processId());
        qInfo("quendra-server peak resident memory through all cases: %.1f MB", double(peakKb) / 1024);
        // Where the peak cannot be read, the helper's -1 fails here instead of passing as a small
        // number below.
        QVERIFY(peakKb > 0);
        // The value is in kB, so the bound is 100 MB.
        QVERIFY(peakKb < 100 * 1024);
    }
};

QTEST_GUILESS_MAIN(TestServerHostileClients)
#include "test_server_hostile_clients.moc"
