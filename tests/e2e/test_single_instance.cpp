#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using quendra::SingleInstance;

namespace {

constexpr const char *kHoldArgument = "--hold-profile";

/// A profile of its own, as a user's home is: home, data, configuration, cache and runtime folders.
class Profile
{
public:
    Profile()
    {
        for (const char *sub : { "home", "data", "config", "cache", "run" })
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(path(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const QString &sub) const { return m_dir.filePath(sub); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, path(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, path(u"run"_s));
        return env;
    }
    QString lockFile() const { return path(u"data/quendra/instance.lock"_s); }
    /// The lock is held and the socket listens: a later start can reach the holder.
    bool isHeld() const
    {
        return QFile::exists(lockFile())
            && !QDir(path(u"run"_s)).entryList({ u"quendra-*.socket"_s }, QDir::Files | QDir::System).isEmpty();
    }

private:
    QTemporaryDir m_dir;
};

std::unique_ptr<QProcess> startApp(const Profile &profile)
{
    auto app = std::make_unique<QProcess>();
    QProcessEnvironment env = profile.environment();
    // Says on standard error when the window first shows content.
    env.insert(u"QUENDRA_CONTENT_PROBE"_s, u"report"_s);
    app->setProcessEnvironment(env);
    app->start(QStringLiteral(QUENDRA_APP_BIN));
    return app;
}

// The window is up, as a user sees it before starting the app again.
bool showsContent(QProcess &app, QByteArray &said)
{
    said += app.readAllStandardError();
    return said.contains("content frame");
}

// Ends app with a plain kill, as a desktop session does at logout.
bool endsCleanly(QProcess &app)
{
    app.terminate();
    return app.waitForFinished(15000) && app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0;
}

// The child side of lockOfAnotherProcess: holds the profile in dataDir, says when it is asked to
// raise, and lives until it is killed.
int holdProfile(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    if (instance.acquire(0) != SingleInstance::Outcome::primary)
        return 2;
    QObject::connect(&instance, &SingleInstance::raiseRequested, [] {
        std::puts("raise requested");
        std::fflush(stdout);
    });
    std::puts("holding");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    /// A later start against another process's lock: raises a live holder, gives up on a hung one
    /// without taking its lock, and takes over from one killed outright (its lock file and socket
    /// are left behind).
    void lockOfAnotherProcess()
    {
        QTemporaryDir data;
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kHoldArgument), data.path() });
        auto stopHolder = qScopeGuard([&holder] {
            if (holder.state() == QProcess::NotRunning)
                return;
            ::kill(pid_t(holder.processId()), SIGCONT);
            holder.kill();
            holder.waitForFinished();
        });
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("holding"), 10000);

        SingleInstance live(data.path());
        QCOMPARE(live.acquire(3000), SingleInstance::Outcome::raisedRunning);
        QTRY_VERIFY((said += holder.readAllStandardOutput()).contains("raise requested"));

        ::kill(pid_t(holder.processId()), SIGSTOP);
        SingleInstance hung(data.path());
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(hung.acquire(1000), SingleInstance::Outcome::notAnswering);
        QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(hung.errorString().contains(QString::number(holder.processId())), qPrintable(hung.errorString()));
        ::kill(pid_t(holder.processId()), SIGCONT);

        const QString lockFile = hung.lockFilePath();
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(QFile::exists(lockFile));
        SingleInstance next(data.path());
        QCOMPARE(next.acquire(1000), SingleInstance::Outcome::primary);
        QLocalSocket client;
        client.connectToServer(next.serverName());
        QVERIFY2(client.waitForConnected(1000), qPrintable(client.errorString()));
    }

    /// The real program: a second start in the same profile raises the first and ends, another
    /// profile runs alongside, and a plain kill ends a copy cleanly and lets go of its profile.
    void oneAppPerProfile()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (./test.sh gives one)");
        Profile profile;
        Profile other;
        const auto first = startApp(profile);
        QByteArray firstSaid;
        QTRY_VERIFY_WITH_TIMEOUT(showsContent(*first, firstSaid), 60000);
        QVERIFY(profile.isHeld());

        const auto second = startApp(profile);
        QVERIFY(second->waitForFinished(15000));
        const QByteArray said = second->readAllStandardError();
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QVERIFY2(second->exitCode() == 0, said.constData());
        QVERIFY2(said.contains("Quendra is already running; raised its window."), said.constData());
        QCOMPARE(first->state(), QProcess::Running);

        const auto alongside = startApp(other);
        QByteArray alongsideSaid;
        QTRY_VERIFY_WITH_TIMEOUT(showsContent(*alongside, alongsideSaid), 60000);
        QVERIFY(other.isHeld());
        QCOMPARE(first->state(), QProcess::Running);

        QVERIFY2(endsCleanly(*first), first->readAllStandardError().right(2000).constData());
        QVERIFY(!profile.isHeld());
        QVERIFY(!QFile::exists(profile.lockFile()));
        QVERIFY2(endsCleanly(*alongside), alongside->readAllStandardError().right(2000).constData());
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kHoldArgument) == 0)
        return holdProfile(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
