// Limits, concurrency, start and stop, and what the database keeps.
#include "api_client.h"
#include "server_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra::test;

namespace {

// Sends raw request bytes and gives the status line of the answer, or "" when none came in time.
QByteArray statusLine(int port, const QByteArray &request, int waitMs = 3000)
{
    // The socket is used with blocking waits, so no event loop is needed. A connection that fails
    // within its own two seconds gives the same empty result as a missing answer.
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, quint16(port));
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(request);
    // The result is not looked at, because the server may answer, or close, before it has taken
    // the whole of a large request.
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // A status line may arrive in pieces, so reading goes on until the first line end. Each wait
    // gets only what is left of the budget: after 1000 of 3000 ms, at most 2000 more.
    while (!answer.contains("\r\n") && timer.elapsed() < waitMs) {
        if (socket.waitForReadyRead(int(waitMs - timer.elapsed())))
            answer += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    // Without a line end indexOf() gives -1 and left() an empty array, so half a status line
    // counts as none.
    return answer.left(answer.indexOf("\r\n"));
}

QVariant pragma(const QString &path, const QString &name)
{
    QVariant value;
    {
        // The inner block destroys the query and the handle before removeDatabase(); Qt warns that
        // the connection is still in use otherwise. The other direct database accesses below
        // follow the same pattern.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"inspect"_s);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"PRAGMA "_s + name) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"inspect"_s);
    return value;
}

} // namespace

// Each test that needs a running server starts its own, because the tests stop it, restart it,
// overload it or hand it a prepared database. Nothing is shared between slots, so they can run
// alone or in another order.
class TestServerRobustness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows are raw bytes, since an HTTP client would add or correct headers itself. 209715200
    // is 200 times 1024 times 1024.
    void refusesOversizedAndUnmeasuredBodiesBeforeReadingThem_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        // Ends after a header line without the closing blank line, so that each row can add its
        // own headers. The token "x" belongs to nobody: an answer of 413, 411 or 415 in place of
        // 401 shows that size and form are judged before the sign-in.
        const QByteArray head = "POST /api/Tip HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer x\r\n";
        // No body follows: an answer that comes at all was given without reading one.
        QTest::newRow("200 MB announced") << head + "Content-Length: 209715200\r\n\r\n"
                                          << QByteArray("HTTP/1.1 413 Payload Too Large");
        // A chunked body does not say its length in advance, so the limit cannot be checked from
        // the headers.
        QTest::newRow("chunked body") << head + "Transfer-Encoding: chunked\r\n\r\n"
                                      << QByteArray("HTTP/1.1 411 Length Required");
        // The announced 20 bytes are well within the limit, so the encoding alone has to cause the
        // refusal.
        QTest::newRow("compressed body") << head + "Content-Encoding: gzip\r\nContent-Length: 20\r\n\r\n"
                                         << QByteArray("HTTP/1.1 415 Unsupported Media Type");
        // 1048577 is 1 MiB plus one byte. Here the body really follows, and the answer has to
        // reach a client that has sent all of it.
        QTest::newRow("just over the limit, sent whole") << head + "Content-Length: 1048577\r\n\r\n"
                + QByteArray(1048577, ' ') << QByteArray("HTTP/1.1 413 Payload Too Large");
    }
    void refusesOversizedAndUnmeasuredBodiesBeforeReadingThem()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        QCOMPARE(statusLine(server.port(), request), status);
        // Still serving.
        ApiClient api(server.host(), server.port());
        // A sign-up goes through a fresh connection and writes to the database, which shows more
        // than an open port would.
        QVERIFY(!api.signUp(u"after"_s).isEmpty());
    }

    void concurrentPointChangesAreNeverLost()
    {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString token = ApiClient(server.host(), server.port()).signUp(u"busy"_s);
        QVERIFY(!token.isEmpty());

        // 12 clients at once (more than the server's workers): 10 additions of 7 each, and 10
        // deductions of 50 each against a balance that can pay only some of them.
        constexpr int kClients = 12;
        // Atomic because the client threads count in them together. The threads only count; a Qt
        // Test check returns from the function it stands in, which inside the lambda would not end
        // the test.
        std::atomic<int> added { 0 }, deducted { 0 }, refused { 0 }, other { 0 };
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // The client number is captured by value since the loop goes on changing it. The rest
            // is captured by reference, which is valid because the threads are joined before those
            // variables go away.
            clients.emplace_back([&, c] {
                ApiClient api(server.host(), server.port());
                for (int i = 0; i < 10; ++i) {
                    // Even clients add and odd ones deduct, six of each. The additions bring 60
                    // times 7, or 420 points, so at most 8 of the 60 deductions of 50 can be paid.
                    const bool add = c % 2 == 0;
                    const ApiReply r
                        = api.post(add ? u"/Reward/points"_s : u"/Reward/points/deduct"_s, add ? "7" : "50", token);
                    if (r.status == 200)
                        ++(add ? added : deducted);
                    else if (r.status == 400 && !add)
                        ++refused;
                    else
                        ++other;
                }
            });
        }
        // Has to come before the first check: a failing check returns at once, and destroying a
        // thread that is not joined ends the program.
        for (std::thread &t : clients)
            t.join();
        QCOMPARE(other.load(), 0);
        QCOMPARE(added.load(), kClients / 2 * 10);
        QCOMPARE(deducted.load() + refused.load(), kClients / 2 * 10);
        // Adding 0 points leaves the balance alone and returns it as the reply body.
        const ApiReply balance = ApiClient(server.host(), server.port()).post(u"/Reward/points"_s, "0", token);
        // Compares with what the clients were told, as the number of paid deductions varies from
        // run to run. With 60 additions and 8 deductions the balance is 420 - 400 = 20; a lost
        // update would break the equality.
        QCOMPARE(balance.body.toLongLong(), qint64(added.load()) * 7 - qint64(deducted.load()) * 50);
        QVERIFY(balance.body.toLongLong() >= 0);
    }

    void stopsCleanlyWhenAsked_data()
    {
        QTest::addColumn<bool>("byStdin");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("standard input closed") << true;
    }
    void stopsCleanlyWhenAsked()
    {
        QFETCH(bool, byStdin);
        ServerProcess server;
        // The option is passed only in the row that closes standard input; the other row starts
        // the server without extra arguments.
        QVERIFY2(server.start(byStdin ? QStringList { u"--stop-on-stdin-eof"_s } : QStringList()),
            qPrintable(server.error()));
        QElapsedTimer timer;
        timer.start();
        if (byStdin)
            server.process().closeWriteChannel();
        else
            server.process().terminate();
        QVERIFY(server.process().waitForFinished(3000));
        // A process that dies of the signal itself is reported as a crash, so this shows that the
        // server handles SIGTERM and leaves by its own exit.
        QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.process().exitCode(), 0);
        QVERIFY(timer.elapsed() < 3000);
    }

    // Runs two servers one after the other on the same file. The first must have ended before the
    // file is inspected and opened again, hence the inner block and stop().
    void keepsAccountsAcrossRestartsWithItsSchemaVersion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"nested/folder/data.db"_s); // folders are created
        QString token;
        {
            ServerProcess server;
            server.setDatabasePath(path);
            QVERIFY2(server.start(), qPrintable(server.error()));
            ApiClient api(server.host(), server.port());
            token = api.signUp(u"恒久"_s, u"长久的密码"_s);
            QCOMPARE(api.post(u"/FocusItem/list"_s, R"([{"name":"留下"}])", token).status, 200);
            QCOMPARE(server.stop(), 0);
        }
        // The current schema version. It has to be raised here and in the version 2 test whenever
        // the schema gets a new one.
        QCOMPARE(pragma(path, u"user_version"_s).toInt(), 4);
        // SQLite records WAL mode in the file itself, so another connection can see what the
        // server chose.
        QCOMPARE(pragma(path, u"journal_mode"_s).toString(), u"wal"_s);
        // Keeps just the read bits for group and others and expects neither to be set.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        ServerProcess again;
        again.setDatabasePath(path);
        QVERIFY2(again.start(), qPrintable(again.error()));
        ApiClient api(again.host(), again.port());
        // The old token still signs in, and so do the credentials.
        const QJsonObject snap = api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).object();
        QCOMPARE(snap.value(u"items"_s).toArray().first().toObject().value(u"name"_s).toString(), u"留下"_s);
        QCOMPARE(
            api.send("POST", u"/login"_s, R"({"Username":"恒久","Password":"长久的密码"})", {}, false).status, 200);
    }

    // A file as builds before the schema_version table left it (tests/server/data): it opens,
    // keeps everything, gains the table and migrates on from the version its pragma says.
    void opensAVersion2FileFromBeforeTheVersionTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"v2.db"_s);
        QFile dump(QFINDTESTDATA("data/sqlite_schema_v2.sql"));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QByteArray text;
        // Comment lines go first, because the text is split at each semicolon below and one inside
        // a comment would tear it into broken statements.
        for (const QByteArray &line : dump.readAll().split('\n')) {
            if (!line.startsWith("--"))
                text += line + '\n';
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"v2"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(u"PRAGMA journal_mode = WAL"_s);
            // Qt's SQLite driver runs one statement per exec(). The plain split means that the
            // dump must not contain a semicolon inside a text value or a trigger.
            for (const QByteArray &statement : text.split(';')) {
                if (!statement.trimmed().isEmpty())
                    QVERIFY2(QSqlQuery(db).exec(QString::fromUtf8(statement)), statement.constData());
            }
        }
        QSqlDatabase::removeDatabase(u"v2"_s);
        // Makes sure the dump really produced an old file; with another version the migration
        // would not be tested from 2.
        QCOMPARE(pragma(path, u"user_version"_s).toInt(), 2);

        // The dump's session was last used at 2026-12-16T00:00:53Z.
        const QString clock = dir.filePath(u"clock"_s);
        QFile clockFile(clock);
        QVERIFY(clockFile.open(QIODevice::WriteOnly));
        // About an hour after that last use. With a fixed clock the session's age does not depend
        // on the day the test runs.
        clockFile.write("2026-12-16T01:00:00Z");
        clockFile.close();
        // Names the engine outright, since the prepared file is an SQLite database.
        ServerProcess server(ServerProcess::Engine::sqlite);
        server.setDatabasePath(path);
        QVERIFY2(server.start({ u"--clock-file"_s, clock }), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        // Has to match the session stored in the dump, so the two can only be replaced together.
        const QString token = u"Qpjp85Mg0Xpr7rHkRYiBnLv3QoKBwOVFAralNIKM0Fg"_s;
        const QJsonObject snap = api.get(u"/FocusItem/getmydataV2?TodayStr=20240430"_s, token).object();
        const QJsonObject user = snap.value(u"user"_s).toObject();
        QCOMPARE(user.value(u"name"_s).toString(), u"旧用户"_s);
        QCOMPARE(user.value(u"points"_s).toInteger(), 1234);
        QCOMPARE(user.value(u"focusItemId"_s).toInteger(), 1);
        QCOMPARE(user.value(u"tips"_s).toArray().size(), 1);
        QCOMPARE(snap.value(u"items"_s).toArray().size(), 2);
        QCOMPARE(snap.value(u"items"_s).toArray().first().toObject().value(u"subtasks"_s).toArray().size(), 1);
        QCOMPARE(snap.value(u"todoTemplates"_s).toArray().first().toObject().value(u"index"_s).toInt(), 2);
        QCOMPARE(snap.value(u"rewardItems"_s).toArray().size(), 1);
        QCOMPARE(snap.value(u"rewardPools"_s).toArray().first().toObject().value(u"rewards"_s).toArray().size(), 2);
        QCOMPARE(
            api.send("POST", u"/login"_s, R"({"Username":"旧用户","Password":"old-password-1"})", {}, false).status,
            200);
        // New records continue the old ids.
        QCOMPARE(api.post(u"/FocusItem/list"_s, R"([{"name":"新的"}])", token)
                     .array()
                     .first()
                     .toObject()
                     .value(u"id"_s)
                     .toInteger(),
            3);
        QCOMPARE(server.stop(), 0);

        // The server has been stopped by now, so the file holds its final state.
        QCOMPARE(pragma(path, u"user_version"_s).toInt(), 4);
        // Declared outside the block so that the value outlives the connection it was read
        // through.
        QVariant version;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"version"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"SELECT version FROM schema_version"_s) && query.next());
            version = query.value(0);
        }
        QSqlDatabase::removeDatabase(u"version"_s);
        QCOMPARE(version.toInt(), 4);
    }

    void refusesADatabaseFromANewerBuild()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"future.db"_s);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"future"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // The file holds no tables at all, so the version number is the only thing the server
            // can object to.
            QSqlQuery(db).exec(u"PRAGMA user_version = 99"_s);
        }
        QSqlDatabase::removeDatabase(u"future"_s);
        ServerProcess server;
        server.setDatabasePath(path);
        QVERIFY(!server.start());
        // start() can report failure while the process is still on its way out, and the exit code
        // below is valid only after it has ended.
        QVERIFY(server.process().state() == QProcess::NotRunning || server.process().waitForFinished(3000));
        QCOMPARE(server.process().exitCode(), 1);
        QVERIFY(server.standardError().contains("schema version 99"));
    }

    // A command line that cannot be used gives exit code 2, whereas a newer database or an
    // occupied port, tested in the neighbouring slots, gives 1.
    void refusesABadCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no port") << QStringList { u"--listen"_s, u"127.0.0.1"_s } << 2;
        QTest::newRow("a name to resolve") << QStringList { u"--listen"_s, u"example.org:80"_s } << 2;
        // 70000 is above the highest port, 65535. Cut to 16 bits it would become 4464, and the
        // server would listen on a port nobody asked for.
        QTest::newRow("port out of range") << QStringList { u"--listen"_s, u"127.0.0.1:70000"_s } << 2;
        // The address is valid here, with port 0 leaving the choice to the system, so only the
        // extra word can be the cause.
        QTest::newRow("stray argument") << QStringList { u"--listen"_s, u"127.0.0.1:0"_s, u"extra"_s } << 2;
    }
    void refusesABadCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QProcess process;
        // A usable database path is added to each row, so that the row's own arguments are all
        // that is wrong. QProcess is used directly because ServerProcess is made for a server that
        // comes up.
        process.start(ServerProcess::binary(), arguments + QStringList { u"--db"_s, dir.filePath(u"x.db"_s) });
        // Also fails when the arguments are accepted after all, since the server would then keep
        // running.
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(!process.readAllStandardError().isEmpty());
    }

    void refusesAPortInUse()
    {
        ServerProcess first;
        QVERIFY2(first.start(), qPrintable(first.error()));
        QTemporaryDir dir;
        QProcess second;
        // The second server gets a database of its own, so the port is the only thing the two
        // compete for.
        second.start(ServerProcess::binary(),
            { u"--listen"_s, u"127.0.0.1:"_s + QString::number(first.port()), u"--db"_s, dir.filePath(u"x.db"_s) });
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("Cannot listen on 127.0.0.1:"));
    }

    void secretsAreNeverStoredOrShown()
    {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        ApiClient api(server.host(), server.port());
        // Unusual enough that a match in the files or the log cannot be chance.
        const QString password = u"P4ss-Unique-7731"_s;
        const QString token = api.signUp(u"secretive"_s, password);
        QVERIFY(!token.isEmpty());
        const QByteArray snapshot = api.get(u"/FocusItem/getmydataV2?TodayStr=20240501"_s, token).body;
        QVERIFY(!snapshot.contains("password"));
        QVERIFY(!snapshot.contains(password.toUtf8()));
        // A wrong sign-in and a bad body leave nothing of themselves in the log either.
        api.send("POST", u"/login"_s, R"({"Username":"secretive","Password":"Wrong-Unique-9912"})", {}, false);
        // Stopped first, so that the files are complete on disk and the log holds all the server
        // had to say.
        QCOMPARE(server.stop(), 0);

        QByteArray stored;
        // Reads each file in the folder and not just the database, because SQLite may keep data in
        // companion files beside it.
        const QDir dir = QFileInfo(server.databasePath()).dir();
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            stored += file.readAll();
        }
        // Shows that the account's password hash is among the bytes read. Without this, the two
        // checks below would also pass if nothing had been stored or the wrong folder searched.
        QVERIFY(stored.contains("$argon2id$"));
        QVERIFY(!stored.contains(password.toUtf8()));
        QVERIFY(!stored.contains(token.toUtf8()));
        const QByteArray log = server.standardError();
        // Covers the rejected password as well, which may well be a mistyped real one.
        for (const QByteArray &secret : { password.toUtf8(), token.toUtf8(), QByteArray("Wrong-Unique-9912") })
            QVERIFY(!log.contains(secret));
    }

    void announcesItselfQuickly()
    {
        // Started before the server object is made, so its setup is part of the measured time.
        QElapsedTimer timer;
        timer.start();
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        const qint64 ms = timer.elapsed();
        qInfo("quendra-server announced itself after %lld ms (fresh database)", ms);
        QVERIFY(ms < 3000); // the app waits 5 s for it
    }
};

QTEST_GUILESS_MAIN(TestServerRobustness)
#include "test_server_robustness.moc"
