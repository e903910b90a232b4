// The app's embedded default: the bundled server started as a child, its URL learnt, its failures
// reported without a hang.
#include "api_client.h"
#include "fake_clock.h"
#include "fake_services.h"
#include "features/sync/sync_notices.h"
#include "global_config.h"
#include "log_capture.h"
#include "net/backend_api.h"
#include "net/backend_client.h"
#include "net/embedded_backend.h"
#include "notices/notice_queue.h"
#include "platform/platform_registry.h"
#include "server_process.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

bool waitReady(EmbeddedBackend &backend)
{
    return QCoro::waitFor(backend.ready());
}

bool isRunning(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TestEmbeddedBackend : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FolderPathProvider> m_paths;

    QString script(const QByteArray &body)
    {
        const QString path = m_dir->filePath(u"fake-server.sh"_s);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    void noticeShown()
    {
        const auto pending = NoticeQueue::instance().pending();
        QVERIFY(!pending.isEmpty());
        QCOMPARE(pending.last().title, u"提示"_s);
        QCOMPARE(pending.last().message, u"本地服务启动失败"_s);
        QCOMPARE(pending.last().kind, NoticeQueue::Kind::error);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_paths = std::make_unique<FolderPathProvider>(m_dir->path());
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::pathProvider, m_paths.get());
        GlobalConfig::instance().setSettings(InstallationSettings {});
    }

    void startsTheBundledServerAndUsesItsUrl()
    {
        LogCapture log;
        EmbeddedBackend backend;
        backend.setProgram(ServerProcess::binary());
        backend.startIfNeeded();
        QCOMPARE(backend.state(), EmbeddedBackend::State::starting);
        QVERIFY(waitReady(backend));

        const QString url = GlobalConfig::instance().backendUrl();
        QVERIFY2(url.startsWith(u"http://127.0.0.1:"_s), qPrintable(url));
        QCOMPARE(url, backend.url());
        QVERIFY(QFile::exists(m_dir->filePath(u"backend.db"_s)));
        QVERIFY(log.lines.contains(u"Embedded backend listening on "_s + url));

        // It is the real server: an account can be made there.
        ApiClient api(u"127.0.0.1"_s, url.section(u':', -1).toInt());
        QVERIFY(!api.signUp(u"embedded"_s).isEmpty());

        const qint64 pid = backend.processId();
        QVERIFY(isRunning(pid));
        backend.stop();
        QVERIFY(!isRunning(pid));
    }

    // The window opens while the server starts: a request sent meanwhile waits for its address.
    void aRequestSentWhileTheServerStartsWaitsForIt()
    {
        LogCapture log;
        EmbeddedBackend &backend = EmbeddedBackend::instance();
        backend.setProgram(ServerProcess::binary());
        backend.startIfNeeded();
        QCOMPARE(backend.state(), EmbeddedBackend::State::starting);
        QVERIFY(GlobalConfig::instance().backendUrl().isEmpty());
        auto request = BackendClient::instance().call(
            api::registerUser, { .body = R"({"Username":"early","Password":"early-pw-1"})"_ba });
        const auto result = QCoro::waitFor(request);
        QVERIFY2(result, qPrintable(result.error ? result.error->text() : QString()));
        backend.stop();
    }

    void aConfiguredBackendStartsNothing()
    {
        InstallationSettings settings;
        settings.backendUrl = u"https://backend.example"_s;
        GlobalConfig::instance().setSettings(settings);
        EmbeddedBackend backend;
        backend.setProgram(ServerProcess::binary());
        backend.startIfNeeded();
        QCOMPARE(backend.state(), EmbeddedBackend::State::idle);
        QVERIFY(!waitReady(backend));
        QCOMPARE(GlobalConfig::instance().backendUrl(), u"https://backend.example"_s);
    }

    void failuresEndInTheNoticeWithoutAHang_data()
    {
        QTest::addColumn<QByteArray>("scriptBody"); // empty: no program at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing program") << QByteArray() << u"no server program at "_s;
        QTest::newRow("exits at once") << QByteArray("echo 'Cannot open the database' >&2\nexit 3")
                                       << u"it exited with code 3"_s;
        QTest::newRow("announces a foreign address") << QByteArray("echo 'listening on http://10.0.0.1:80'\nsleep 30")
                                                     << u"it announced an unexpected address"_s;
    }
    void failuresEndInTheNoticeWithoutAHang()
    {
        QFETCH(QByteArray, scriptBody);
        QFETCH(QString, reason);
        LogCapture log;
        EmbeddedBackend backend;
        noticeServerFailures(backend);
        backend.setProgram(scriptBody.isEmpty() ? m_dir->filePath(u"nowhere/quendra-server"_s) : script(scriptBody));
        QElapsedTimer timer;
        timer.start();
        backend.startIfNeeded();
        QVERIFY(!waitReady(backend));
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(backend.state(), EmbeddedBackend::State::failed);
        QVERIFY(GlobalConfig::instance().backendUrl().isEmpty());
        QCOMPARE(log.count(u"Embedded backend failed to start: "_s + reason), 1);
        noticeShown();
        if (scriptBody.contains(">&2")) // the server's own words reach the log, one line each
            QVERIFY(log.lines.contains(u"quendra-server: Cannot open the database"_s));
    }

    void aSilentServerTimesOutAndIsStopped()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        LogCapture log;
        EmbeddedBackend backend;
        noticeServerFailures(backend);
        backend.setProgram(script("exec sleep 30"));
        backend.startIfNeeded();
        QTRY_VERIFY(backend.processId() > 0);
        const qint64 pid = backend.processId();
        bool done = false;
        bool result = true;
        auto waiting = [&]() -> QCoro::Task<> {
            result = co_await backend.ready();
            done = true;
        };
        auto task = waiting();
        clock.advance(EmbeddedBackend::kStartTimeoutMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!done);
        clock.advance(1);
        QTRY_VERIFY(done);
        QVERIFY(!result);
        QCOMPARE(log.count(u"Embedded backend failed to start: no answer within 5 seconds"_s), 1);
        QTRY_VERIFY(!isRunning(pid));
        noticeShown();
    }

    void aCrashedServerIsStartedAgain()
    {
        LogCapture log;
        EmbeddedBackend backend;
        backend.setProgram(ServerProcess::binary());
        backend.startIfNeeded();
        QVERIFY(waitReady(backend));
        const QString firstUrl = backend.url();
        ApiClient first(u"127.0.0.1"_s, firstUrl.section(u':', -1).toInt());
        QVERIFY(!first.signUp(u"survivor"_s, u"pw-1"_s).isEmpty());

        ::kill(pid_t(backend.processId()), SIGKILL);
        QTRY_VERIFY(log.count(u"Embedded backend stopped (it crashed); starting it again"_s) == 1);
        QVERIFY(waitReady(backend));
        QCOMPARE(GlobalConfig::instance().backendUrl(), backend.url());
        // Same database: the account is still there.
        ApiClient again(u"127.0.0.1"_s, backend.url().section(u':', -1).toInt());
        QCOMPARE(
            again.send("POST", u"/login"_s, R"({"Username":"survivor","Password":"pw-1"})", {}, false).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedBackend)
#include "test_embedded_backend.moc"
