/*
 * Tests how AppSettings loads from a PreferencesService and writes back to it. initWith()
 * registers a store in the process-wide PlatformRegistry and runs init() on the AppSettings
 * singleton, so each test reloads the same object from its own store. The fake store exposes its
 * raw values and its list of writes, while SqlitePreferences covers real files. A test must call
 * initWith() before it reads or sets anything.
 */
#include "fake_services.h"
#include "platform/platform_registry.h"
#include "services/sqlite_preferences.h"
#include "settings/app_settings.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

class TestAppSettings : public QObject
{
    Q_OBJECT

    void initWith(PreferencesService *prefs)
    {
        // The store registered by an earlier test was a local of that test, so its entry is
        // dropped before the new one goes in.
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::preferences, prefs);
        // init() is a coroutine. Waiting for it here means the getters can be read as soon as
        // initWith() returns.
        QCoro::waitFor(AppSettings::instance().init());
    }

private Q_SLOTS:
    void freshInstallationDefaults()
    {
        FakePreferences prefs;
        initWith(&prefs);
        const AppSettings &s = AppSettings::instance();
        QVERIFY(s.vibrationEnabled());
        QVERIFY(s.confettiEnabled());
        QVERIFY(s.autoReadTask());
        QVERIFY(s.showTimer());
        QVERIFY(s.showTimer24Hours()); // false at creation, true after init
        QCOMPARE(s.lotteryPoints(), 50);
        QVERIFY(!s.showHourCount());
        QCOMPARE(s.tipDisplayMode(), AppSettings::TipDisplayMode::banner);
        QVERIFY(!s.minimalMode());
        QCOMPARE(s.decomposeGranularity(), AppSettings::DecomposeGranularity::standard);
        // Defaults live in memory only: loading an empty store must not write them back.
        QVERIFY(prefs.writes.isEmpty());
    }

    void tipModeOutOfRangeReadsAsBanner_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("2") << qint64(2) << int(AppSettings::TipDisplayMode::banner);
        QTest::newRow("-1") << qint64(-1) << int(AppSettings::TipDisplayMode::banner);
        // The valid row shows that the fallback to banner applies to unknown numbers and not to
        // every stored one.
        QTest::newRow("1") << qint64(1) << int(AppSettings::TipDisplayMode::startupFullscreen);
    }
    void tipModeOutOfRangeReadsAsBanner()
    {
        QFETCH(qint64, stored);
        QFETCH(int, expected);
        FakePreferences prefs;
        prefs.values.insert(u"tip_display_mode"_s, stored);
        initWith(&prefs);
        QCOMPARE(int(AppSettings::instance().tipDisplayMode()), expected);
        QCOMPARE(prefs.values.value(u"tip_display_mode"_s).toLongLong(), stored); // not rewritten
    }

    void lotteryPointsTakenAsStored()
    {
        FakePreferences prefs;
        prefs.values.insert(u"lottery_points"_s, qint64(-3));
        initWith(&prefs);
        // Unlike the tip mode, points have no range check on loading: a stored -3 is read as -3.
        QCOMPARE(AppSettings::instance().lotteryPoints(), -3);
    }

    void settersWriteThroughInOrder()
    {
        FakePreferences prefs;
        initWith(&prefs);
        AppSettings &s = AppSettings::instance();
        s.setTipDisplayMode(AppSettings::TipDisplayMode::startupFullscreen);
        s.setConfettiEnabled(false);
        s.setConfettiEnabled(true);
        s.setLotteryPoints(80);
        // Four calls give four writes. Confetti goes to false and back to its default of true, and
        // neither write is merged or skipped.
        QCOMPARE(prefs.writes.size(), 4);
        QCOMPARE(prefs.writes[0].first, u"tip_display_mode"_s);
        // The enum is stored as its number in a 64-bit integer, so startupFullscreen goes out as
        // 1.
        QCOMPARE(prefs.writes[0].second, QVariant(qint64(1)));
        QCOMPARE(prefs.writes[1].second, QVariant(false));
        QCOMPARE(prefs.writes[2].second, QVariant(true));
        QCOMPARE(prefs.writes[3], qMakePair(u"lottery_points"_s, QVariant(qint64(80))));
        QCOMPARE(AppSettings::tipDisplayModeText(s.tipDisplayMode()), u"TipDisplayMode.startupFullscreen"_s);
    }

    void valuesSurviveARestartOnSqlite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.db"_s);
        {
            // The inner scope closes this store before the same path is opened again, like the end
            // of one run of the program.
            SqlitePreferences prefs(path);
            initWith(&prefs);
            // The setters are not awaited here, yet their values must be in the file once the
            // scope has closed.
            AppSettings::instance().setShowTimer24Hours(false);
            AppSettings::instance().setLotteryPoints(120);
            AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::startupFullscreen);
            AppSettings::instance().setDecomposeGranularity(AppSettings::DecomposeGranularity::fine);
            QVERIFY(QCoro::waitFor(prefs.setValue(u"todo_data"_s, u"{\"x\":\"数据\"}"_s)));
        }
        SqlitePreferences prefs(path);
        initWith(&prefs);
        // A fresh store gives true for this setting, so false can only be the stored value winning
        // over the default.
        QVERIFY(!AppSettings::instance().showTimer24Hours());
        QCOMPARE(AppSettings::instance().lotteryPoints(), 120);
        QCOMPARE(AppSettings::instance().tipDisplayMode(), AppSettings::TipDisplayMode::startupFullscreen);
        QCOMPARE(AppSettings::instance().decomposeGranularity(), AppSettings::DecomposeGranularity::fine);
        QCOMPARE(prefs.getString(u"todo_data"_s), u"{\"x\":\"数据\"}"_s);
        QVERIFY(!prefs.getBool(u"todo_data"_s)); // wrong type reads as absent
        QVERIFY(QCoro::waitFor(prefs.remove(u"todo_data"_s)));
        QVERIFY(!prefs.getString(u"todo_data"_s));
    }

    // The store holds the cached account: nobody but its owner may read it.
    void storeFilesAreTheOwnersAlone()
    {
        QTemporaryDir dir;
        // Neither level of this folder exists yet; opening the store has to create both, with the
        // right permissions.
        const QString folder = dir.filePath(u"data/quendra"_s);
        const QString path = folder + u"/prefs.db"_s;
        {
            SqlitePreferences prefs(path);
            initWith(&prefs);
            // A finished write makes sure there is a write-ahead log beside the database to look
            // at below.
            QVERIFY(QCoro::waitFor(prefs.setValue(u"todo_data"_s, u"{}"_s)));
            const auto owner = QFile::ReadOwner | QFile::WriteOwner;
            const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
            // QFile::permissions() also reports the rights of the current user as separate flags,
            // so the mask keeps only owner, group and others. The folder needs the owner's execute
            // bit, without which it could not be entered.
            QCOMPARE(
                QFile::permissions(folder) & (owner | QFile::ExeOwner | others | QFile::ExeGroup | QFile::ExeOther),
                owner | QFile::ExeOwner);
            // This runs while the store is still open, because SQLite normally deletes the -wal
            // file when the last connection closes.
            for (const QString &file : QStringList { path, path + u"-wal"_s }) {
                QVERIFY2(QFile::exists(file), qPrintable(file));
                QCOMPARE(QFile::permissions(file) & (owner | others), owner);
            }
        }
    }

    void cleanupTestCase() { PlatformRegistry::instance().clear(); }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "test_app_settings.moc"
