// Whole-process figures of the desktop app against a bare Qt Quick window, run alternately:
// start-up to the first frame that shows content (a new user's sign-in screen; a signed-in
// account's home screen from a cache of 1,000 tasks, with the embedded server and the keyring),
// peak RSS, and CPU at rest while shown and while the window is unmapped. It prints medians and
// ratios and asserts nothing about speed.
//
// QUENDRA_BENCH_RUNS (pairs per start-up figure, default 3) and QUENDRA_BENCH_REST_S (seconds of
// rest sampled, default 5) are raised by tools/bench-app for figures worth quoting;
// QUENDRA_BENCH_APP times another build of the app.
#include "api_client.h"
#include "server_process.h"
#include "services/keychain_credential_store.h"
#include "services/sqlite_preferences.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

constexpr int kTasks = 1000;

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Run
{
    double seconds = -1;
    double rssMiB = -1;
    QString page;
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

/// A home of its own for one kind of start: data, configuration and cache folders.
class Home
{
public:
    Home()
    {
        for (const char *sub : { "home", "data", "config", "cache" })
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
        // A real window on the display. Xvfb has no GPU: Qt Quick's software renderer stands in for
        // a desktop's graphics card better than Mesa's CPU rasteriser does.
        env.remove(u"QT_QPA_PLATFORM"_s);
        if (!env.contains(u"QT_QUICK_BACKEND"_s))
            env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        return env;
    }
    QString dataDir() const { return m_dir.filePath(u"data/quendra"_s); }
    void clear()
    {
        for (const char *sub : { "data", "config", "cache" }) {
            QDir(m_dir.filePath(QString::fromLatin1(sub))).removeRecursively();
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        }
    }

private:
    QTemporaryDir m_dir;
};

/// Starts program and waits for its content line; it ends itself there when probing with "exit".
Run timeToContent(
    const QString &program, const QStringList &arguments, QProcessEnvironment env, const QString &page = {})
{
    env.insert(u"QUENDRA_CONTENT_PROBE"_s, u"exit"_s);
    if (!page.isEmpty())
        env.insert(u"QUENDRA_CONTENT_PROBE_PAGE"_s, page);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const qsizetype at = err.indexOf(u"content frame: page "_s);
    if (at < 0) {
        std::printf("  (no content line; stderr: %s)\n", qPrintable(err.right(400)));
        return {};
    }
    const QString line = err.mid(at).section(u'\n', 0, 0);
    run.page = line.section(u' ', 3, 3).remove(u',');
    run.rssMiB = line.section(u"peak RSS "_s, 1).section(u' ', 0, 0).toDouble() / 1024;
    return run;
}

/// CPU time (user + system) of a process, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the whole line are the 12th and 13th after the command name.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

} // namespace

class BenchStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Another build's program can be timed against this one's figures.
        m_app = qEnvironmentVariable("QUENDRA_BENCH_APP", QStringLiteral(QUENDRA_APP_BIN));
        m_bare = QStringLiteral(QUENDRA_BARE_WINDOW_BIN);
        QVERIFY2(QFile::exists(m_app), qPrintable(m_app));
        QVERIFY(QFile::exists(m_bare));
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (./test.sh and tools/bench-app give one)");
        m_runs = setting("QUENDRA_BENCH_RUNS", 3);
        m_restSeconds = setting("QUENDRA_BENCH_REST_S", 5);
        forgetToken();
    }

    void cleanupTestCase() { forgetToken(); }

    void startUp()
    {
        std::printf("start-up to the first content frame, %d alternating runs each (median; ratio app / bare window)\n",
            m_runs);
        std::printf(
            "  %-44s %8s %8s %7s %9s %9s %7s\n", "", "app s", "bare s", "ratio", "app MiB", "bare MiB", "ratio");
        // Before any account exists: the keyring is the session's, shared by both homes.
        compare(u"new user, to the sign-in screen"_s, m_fresh, true, u"loginView"_s);
        QVERIFY(seedSignedInAccount());
        compare(u"signed in, %1 cached tasks, to the home screen"_s.arg(kTasks), m_signedIn, false, u"homeView"_s);
    }

    void cpuAtRest()
    {
        QVERIFY(m_seeded);
        QProcessEnvironment env = m_signedIn.environment();
        env.insert(u"QUENDRA_CONTENT_PROBE"_s, u"report"_s);
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(m_app);
        QVERIFY(app.waitForStarted());
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += app.readAllStandardError()).contains("content frame"), 30000);
        // The first refresh from the embedded server and the entrance animations settle first.
        QTest::qWait(4000);
        const double shown = restingCpu(app.processId());
        double hidden = -1;
        const QString window = windowOf(app.processId());
        if (!window.isEmpty() && QProcess::execute(u"xdotool"_s, { u"windowunmap"_s, window }) == 0) {
            QTest::qWait(1000);
            hidden = restingCpu(app.processId());
        }
        std::printf("CPU at rest, signed in with %d tasks, start page, over %d s: shown %.1f %% of a core, "
                    "unmapped %s\n",
            kTasks, m_restSeconds, shown,
            hidden < 0 ? "(not measured: no xdotool)" : qPrintable(u"%1 %"_s.arg(hidden, 0, 'f', 1)));
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
    }

private:
    void compare(const QString &label, Home &home, bool freshEachRun, const QString &expectedPage)
    {
        QList<double> appSeconds, bareSeconds, ratios, appRss, bareRss, rssRatios;
        // One run of each first, not counted: disk caches and the font cache warm up.
        for (int i = -1; i < m_runs; ++i) {
            if (freshEachRun)
                home.clear();
            const Run app = timeToContent(m_app, {}, home.environment(), expectedPage);
            const Run bare = timeToContent(m_bare, {}, home.environment());
            if (app.seconds < 0 || bare.seconds < 0 || app.page != expectedPage) {
                std::printf("  %s: run %d failed (page %s)\n", qPrintable(label), i, qPrintable(app.page));
                continue;
            }
            if (i < 0)
                continue;
            appSeconds << app.seconds;
            bareSeconds << bare.seconds;
            ratios << app.seconds / bare.seconds;
            appRss << app.rssMiB;
            bareRss << bare.rssMiB;
            rssRatios << app.rssMiB / bare.rssMiB;
        }
        std::printf("  %-44s %8.3f %8.3f %6.2fx %9.1f %9.1f %6.2fx\n", qPrintable(label), median(appSeconds),
            median(bareSeconds), median(ratios), median(appRss), median(bareRss), median(rssRatios));
        std::fflush(stdout);
    }

    double restingCpu(qint64 pid)
    {
        const double before = cpuSeconds(pid);
        QElapsedTimer timer;
        timer.start();
        QTest::qWait(m_restSeconds * 1000);
        return 100.0 * (cpuSeconds(pid) - before) / (timer.elapsed() / 1000.0);
    }

    /// The keyring is the desktop session's: leave it as it was found.
    static void forgetToken()
    {
        KeychainCredentialStore keyring(u"quendra"_s);
        QCoro::waitFor(keyring.remove(u"token"_s));
    }

    static QString windowOf(qint64 pid)
    {
        QProcess search;
        search.start(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) });
        if (!search.waitForFinished(5000))
            return {};
        return QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    }

    /// An account on the embedded server's database with kTasks open tasks, signed in as the app
    /// leaves it: the token in the keyring and the last snapshot in the preferences.
    bool seedSignedInAccount()
    {
        QDir().mkpath(m_signedIn.dataDir());
        ServerProcess server;
        server.setDatabasePath(QDir(m_signedIn.dataDir()).filePath(u"backend.db"_s));
        if (!server.start()) {
            qWarning() << server.error();
            return false;
        }
        ApiClient api(server.host(), server.port());
        const QString token = api.signUp(u"bench"_s);
        if (token.isEmpty())
            return false;
        const QStringList emoji { u"📚"_s, u"🧹"_s, u"✉️"_s, u"🏃"_s, u"🍳"_s, u"💻"_s, u"🎨"_s, u"🧾"_s };
        QJsonArray tasks;
        for (int i = 0; i < kTasks; ++i)
            tasks.append(QJsonObject { { u"name"_s, QString(emoji[i % emoji.size()] + u"任务 %1"_s.arg(i + 1)) },
                { u"id"_s, QJsonValue::Null }, { u"status"_s, 0 }, { u"level"_s, 1 + i % 4 },
                { u"subtasks"_s, QJsonValue::Null } });
        if (api.post(u"/FocusItem/list"_s, QJsonDocument(tasks).toJson(QJsonDocument::Compact), token).status != 200)
            return false;
        const ApiReply snapshot
            = api.get(u"/FocusItem/getmydataV2?TodayStr=%1"_s.arg(QDate::currentDate().toString(u"yyyyMMdd"_s)), token);
        if (snapshot.status != 200)
            return false;
        server.stop();

        SqlitePreferences prefs(QDir(m_signedIn.dataDir()).filePath(u"preferences.db"_s));
        QCoro::waitFor(prefs.load());
        if (!QCoro::waitFor(prefs.setValue(u"todo_data"_s, QString::fromUtf8(snapshot.body))))
            return false;
        prefs.flush();
        KeychainCredentialStore keyring(u"quendra"_s);
        m_seeded = QCoro::waitFor(keyring.write(u"token"_s, token));
        return m_seeded;
    }

    QString m_app;
    QString m_bare;
    int m_runs = 3;
    int m_restSeconds = 5;
    bool m_seeded = false;
    Home m_fresh;
    Home m_signedIn;
};

QTEST_GUILESS_MAIN(BenchStart)
#include "bench_start.moc"
