// --db as the server reads it: a path is SQLite, a postgresql:// URL names a PostgreSQL database,
// and nothing said about a URL shows its password.
#include "database_location.h"

#include <QTest>

using namespace Qt::StringLiterals;
using quendra::server::DatabaseLocation;

class TestDatabaseLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPathsAndUrls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("shown");

        QTest::newRow("full URL") << u"postgresql://alice:s3cret@db.example.org:5433/quendra"_s << u"db.example.org"_s
                                  << 5433 << u"alice"_s << u"s3cret"_s << u"quendra"_s << QString()
                                  << u"postgresql://alice@db.example.org:5433/quendra"_s;
        QTest::newRow("postgres scheme, no password, no port")
            << u"postgres://alice@10.0.0.5/quendra"_s << u"10.0.0.5"_s << -1 << u"alice"_s << QString() << u"quendra"_s
            << QString() << u"postgresql://alice@10.0.0.5/quendra"_s;
        QTest::newRow("Unix socket") << u"postgresql:///quendra?host=/run/postgresql"_s << u"/run/postgresql"_s << -1
                                     << QString() << QString() << u"quendra"_s << QString()
                                     << u"postgresql:///quendra?host=/run/postgresql"_s;
        QTest::newRow("Unix socket with credentials and port")
            << u"postgresql://q:pw@/quendra?host=/tmp/pg&port=6001"_s << u"/tmp/pg"_s << 6001 << u"q"_s << u"pw"_s
            << u"quendra"_s << QString() << u"postgresql://q@/quendra?host=/tmp/pg&port=6001"_s;
        QTest::newRow("IPv6") << u"postgresql://q@[::1]:5432/quendra"_s << u"::1"_s << 5432 << u"q"_s << QString()
                              << u"quendra"_s << QString() << u"postgresql://q@[::1]:5432/quendra"_s;
        QTest::newRow("percent-encoded parts")
            << u"postgresql://al%40ice:p%3Ass%2Fw%40rd@h/q%20x"_s << u"h"_s << -1 << u"al@ice"_s << u"p:ss/w@rd"_s
            << u"q x"_s << QString() << u"postgresql://al%40ice@h/q%20x"_s;
        QTest::newRow("libpq options")
            << u"postgresql://q@h/quendra?sslmode=verify-full&sslrootcert=/etc/ssl/pg.crt&connect_timeout=5"_s << u"h"_s
            << -1 << u"q"_s << QString() << u"quendra"_s
            << u"sslmode=verify-full;sslrootcert=/etc/ssl/pg.crt;connect_timeout=5"_s
            << u"postgresql://q@h/quendra?sslmode=verify-full&sslrootcert=/etc/ssl/pg.crt&connect_timeout=5"_s;
        QTest::newRow("parts as parameters")
            << u"postgresql:///quendra?host=h&port=6000&user=q&password=xyz"_s << u"h"_s << 6000 << u"q"_s << u"xyz"_s
            << u"quendra"_s << QString() << u"postgresql://q@h:6000/quendra"_s;
    }
    void readsPathsAndUrls()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, options);
        QFETCH(QString, shown);
        QString error;
        const auto location = DatabaseLocation::parse(text, &error);
        QVERIFY2(location, qPrintable(error));
        QCOMPARE(location->engine, DatabaseLocation::Engine::postgresql);
        QCOMPARE(location->host, host);
        QCOMPARE(location->port, port);
        QCOMPARE(location->userName, user);
        QCOMPARE(location->password, password);
        QCOMPARE(location->databaseName, database);
        QCOMPARE(location->connectOptions, options);
        QCOMPARE(location->displayText(), shown);
    }

    void aPathIsSqlite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("relative") << u"quendra-server.db"_s;
        QTest::newRow("absolute") << u"/var/lib/quendra/data.db"_s;
        QTest::newRow("looks a little like a URL") << u"./postgresql:/x.db"_s;
    }
    void aPathIsSqlite()
    {
        QFETCH(QString, text);
        QString error;
        const auto location = DatabaseLocation::parse(text, &error);
        QVERIFY(location);
        QCOMPARE(location->engine, DatabaseLocation::Engine::sqlite);
        QCOMPARE(location->path, text);
        QCOMPARE(location->displayText(), text);
    }

    void refusesUnusableUrlsWithoutShowingThePassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no database") << u"postgresql://u:Top-Secret-77@h/"_s;
        QTest::newRow("two path segments") << u"postgresql://u:Top-Secret-77@h/a/b"_s;
        QTest::newRow("port out of range") << u"postgresql://u:Top-Secret-77@h:99999/q"_s;
        QTest::newRow("port parameter not a number") << u"postgresql://u:Top-Secret-77@h/q?port=x"_s;
        QTest::newRow("unknown parameter") << u"postgresql://u:Top-Secret-77@h/q?options=-cwork_mem%3D1"_s;
        QTest::newRow("option value with a semicolon") << u"postgresql://u:Top-Secret-77@h/q?sslmode=a%3Bb"_s;
        QTest::newRow("option value with a blank") << u"postgresql://u:Top-Secret-77@h/q?sslmode=a%20b"_s;
        QTest::newRow("fragment") << u"postgresql://u:Top-Secret-77@h/q#x"_s;
        QTest::newRow("not a URL") << u"postgresql://u:Top-Secret-77@h:port/q"_s;
        QTest::newRow("empty") << QString();
    }
    void refusesUnusableUrlsWithoutShowingThePassword()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!DatabaseLocation::parse(text, &error));
        QVERIFY(error.startsWith(u"--db"_s));
        QVERIFY2(!error.contains(u"Top-Secret-77"_s), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLocation)
#include "test_database_location.moc"
