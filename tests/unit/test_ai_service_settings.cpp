/*
 * Types endpoints and keys into the provider rows, saves them to a configuration file in a
 * temporary directory and to a fake credential store, then makes AiHelper calls against a fake
 * server whose recorded paths and headers show which settings took effect. Each test starts from
 * blank state made by init(), and open() then builds the settings object and the section bound to
 * it. Calling open() again stands for a restart, as only the file and the store carry over. The
 * platform registry and the global configuration are shared by the whole process, so they are
 * reset around the tests.
 */
#include "ai/ai_helper.h"
#include "ai/ai_service_settings.h"
#include "ai/text_buffer.h"
#include "ai_test_support.h"
#include "fake_services.h"
#include "features/settings/ai_service_row.h"
#include "features/settings/ai_settings_state.h"
#include "log_capture.h"
#include "platform/platform_registry.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// One key serves every provider, so a single search for it covers all of them.
const auto kSecret = u"sk-secret-4711"_s;

} // namespace

/// The settings screen's "AI 服务" section over its own configuration file and environment.
class TestAiServiceSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeCredentialStore m_credentials;
    std::unique_ptr<FakeAiServer> m_server;
    // Declared before m_section, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the section goes first.
    std::unique_ptr<AiServiceSettings> m_settings;
    std::unique_ptr<AiSettingsState> m_section;

    QString configPath() const { return m_dir.filePath(u"quendra/quendra.conf"_s); }

    // The default environment holds no variables, so those of the shell running the tests are not
    // passed in.
    void open(const QProcessEnvironment &env = {})
    {
        // The old section goes before the settings object it was bound to is replaced on the next
        // line.
        m_section.reset();
        m_settings = std::make_unique<AiServiceSettings>(configPath(), env);
        // Keys load asynchronously; waiting here means the section is built over settings that
        // already have them.
        QCoro::waitFor(m_settings->loadKeys());
        m_section = std::make_unique<AiSettingsState>();
        m_section->setServiceSettings(m_settings.get());
    }

    /// Types every provider's endpoint (the fake server) and key into the section and saves.
    bool enterAll(const QString &key)
    {
        for (AiServiceRow *row : m_section->services()) {
            row->setUrlText(m_server->url(u"/"_s + row->setting()));
            // The blanks around the key are deliberate: later checks compare with the bare key, so
            // it has to be trimmed on its way through save().
            row->setKeyText(u"  "_s + key + u" "_s);
        }
        return QCoro::waitFor(m_section->save());
    }

    // A missing file reads as empty, so a check that some text is absent also passes when no file
    // was written.
    QByteArray fileText() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The directory is shared by all tests, so the previous test's file has to go; a failed
        // removal just means there was none.
        QFile::remove(configPath());
        m_credentials.entries.clear();
        m_credentials.memoryOnly = false;
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::credentials, &m_credentials);
        m_server = std::make_unique<FakeAiServer>();
        // Works on a copy of the current global settings and blanks only the endpoints and keys,
        // leaving other fields as they were.
        InstallationSettings none = GlobalConfig::instance().settings();
        for (QString *value :
            { &none.minimaxUrl, &none.minimaxKey, &none.arkUrl, &none.arkKey, &none.dashscopeUrl, &none.dashscopeKey })
            value->clear();
        GlobalConfig::instance().setSettings(none);
        // Has to follow setSettings(), so that AiHelper rereads the blanked values and not those
        // of the previous test.
        AiHelper::reloadApiConfigs();
    }
    void cleanup()
    {
        m_section.reset();
        m_settings.reset();
        m_server.reset();
        PlatformRegistry::instance().clear();
    }

    // Saved keys are in force for the very next request, and no log line or on-screen text
    // carries them; with a keyring the file keeps no copy, without one the file is the owner's
    // alone.
    void enteredKeyReachesNextRequest_data()
    {
        // Qt Test runs the test once per row, with init() and cleanup() around each run.
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    void enteredKeyReachesNextRequest()
    {
        QFETCH(bool, keyring);
        m_credentials.memoryOnly = !keyring;
        // Both watchers exist before open(), so loading, saving and the request are all covered.
        LogCapture log;
        NoticeWatch notices;
        open();
        QVERIFY(enterAll(kSecret));

        m_server->enqueue(FakeAiResponse::answer(u"好"_s));
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), u"好"_s);
        QCOMPARE(m_server->requests.size(), 1);
        // Typed as "  sk-secret-4711 ", the key must arrive as "Bearer sk-secret-4711", with no
        // reload between save and request.
        QCOMPARE(m_server->requests.at(0).header("Authorization"), "Bearer " + kSecret.toUtf8());

        // The key lives in exactly one place: with a keyring the store has it and the file does
        // not, without one it is the reverse.
        QCOMPARE(fileText().contains(kSecret.toUtf8()), !keyring);
        QCOMPARE(m_credentials.entries.value(u"ai_keys"_s).contains(kSecret), keyring);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // Only group and other bits are compared: mode 0600 leaves nothing, while 0644 would leave
        // two read bits and fail.
        QCOMPARE(QFile::permissions(configPath()) & others, QFile::Permissions());
        for (AiServiceRow *row : m_section->services()) {
            QVERIFY(row->keyText().isEmpty());
            QVERIFY(row->hasKey());
            QCOMPARE(row->keyStatus(), keyring ? u"已保存在系统钥匙串"_s : u"已保存在配置文件"_s);
        }
        for (const QString &line : std::as_const(log.lines))
            QVERIFY2(!line.contains(kSecret), qPrintable(line));
        for (const auto &notice : notices.shown())
            QVERIFY(!notice.message.contains(kSecret));

        // A later start finds the key where it was stored.
        open();
        QCOMPARE(m_settings->effectiveKey(u"ark"_s), kSecret);
    }

    // "清除" removes a stored key: the next request finds the provider unconfigured.
    void clearedKeyIsGone()
    {
        open();
        QVERIFY(enterAll(kSecret));
        for (AiServiceRow *row : m_section->services())
            row->setRemoveKey(true);
        QVERIFY(QCoro::waitFor(m_section->save()));
        QVERIFY(!m_credentials.entries.value(u"ai_keys"_s).contains(kSecret));
        NoticeWatch notices;
        // Only the keys were removed, not the endpoints, so a missing key alone must stop the call
        // before it reaches the server.
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), QString());
        QCOMPARE(m_server->requests.size(), 0);
        // value(0) yields a default notice when none was shown, so the check fails instead of
        // reading out of range.
        QVERIFY(notices.shown().value(0).message.startsWith(u"AI 服务未配置"_s));
    }

    // The services that are set up are marked "在用" and get every request between them; typing
    // alone changes nothing until it is saved.
    void servicesInUse()
    {
        open();
        AiServiceRow *minimax = m_section->row(u"minimax"_s);
        AiServiceRow *ark = m_section->row(u"ark"_s);
        AiServiceRow *dashscope = m_section->row(u"dashscope"_s);
        const auto inUse = [&] { return QList<bool> { minimax->inUse(), ark->inUse(), dashscope->inUse() }; };
        QCOMPARE(inUse(), (QList<bool> { false, false, false }));
        QVERIFY(m_section->usageNote().startsWith(u"还没有可用的 AI 服务"_s));

        minimax->setUrlText(m_server->url(u"/minimax"_s));
        minimax->setKeyText(kSecret);
        ark->setKeyText(kSecret); // a key without an endpoint is not enough
        QCOMPARE(inUse(), (QList<bool> { false, false, false }));
        QVERIFY(QCoro::waitFor(m_section->save()));
        QCOMPARE(inUse(), (QList<bool> { true, false, false }));
        QCOMPARE(m_section->usageNote(), u"AI 请求都发往 MiniMax"_s);
        // The test said it connects; now so does every call, whatever the clock.
        NoticeWatch notices;
        // One call could reach the right provider by chance in a rotation; six streamed calls and
        // a plain one must all go to /minimax.
        for (int i = 0; i < 6; ++i) {
            TextBuffer buffer;
            m_server->enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"好"_s) }));
            QCoro::waitFor(AiHelper::ChatWithAI(&buffer, u"p"_s));
            QCOMPARE(buffer.text(), u"好"_s);
        }
        m_server->enqueue(FakeAiResponse::answer(u"好"_s));
        QCOMPARE(QCoro::waitFor(AiHelper::chatWithAIwait(u"p"_s)), u"好"_s);
        QVERIFY(notices.shown().isEmpty());
        for (const FakeAiRequest &request : std::as_const(m_server->requests))
            QCOMPARE(request.path, QByteArray("/minimax"));

        dashscope->setUrlText(m_server->url(u"/dashscope"_s));
        dashscope->setKeyText(kSecret);
        minimax->setRemoveKey(true);
        QVERIFY(QCoro::waitFor(m_section->save()));
        QCOMPARE(inUse(), (QList<bool> { false, false, true }));
        // The key saved earlier without an endpoint was kept, so adding the address alone brings
        // this provider into use.
        ark->setUrlText(m_server->url(u"/ark"_s));
        QVERIFY(QCoro::waitFor(m_section->save()));
        QCOMPARE(inUse(), (QList<bool> { false, true, true }));
        QCOMPARE(m_section->usageNote(), u"AI 请求在 火山方舟 Ark、阿里云 DashScope 之间轮流发送"_s);
    }

    // Environment variables win, show read-only and are never written over.
    void environmentOverrides()
    {
        QProcessEnvironment env;
        env.insert(u"QUENDRA_AI_ARK_KEY"_s, u"env-key"_s);
        env.insert(u"QUENDRA_AI_ARK_URL"_s, m_server->url(u"/env-ark"_s));
        open(env);
        AiServiceRow *ark = m_section->row(u"ark"_s);
        QVERIFY(ark->keyLocked() && ark->urlLocked());
        QCOMPARE(ark->keyStatus(), u"由环境变量 QUENDRA_AI_ARK_KEY 提供"_s);
        QCOMPARE(ark->url(), m_server->url(u"/env-ark"_s));
        ark->setKeyText(u"typed"_s);
        ark->setUrlText(u"https://elsewhere.example/v1"_s);
        QVERIFY(!ark->dirty());
        // This types into the locked row as well; the save still succeeds, and only the other
        // providers take the new key.
        QVERIFY(enterAll(kSecret));
        QCOMPARE(m_settings->effectiveKey(u"ark"_s), u"env-key"_s);
        QCOMPARE(m_settings->effectiveKey(u"minimax"_s), kSecret);
        // Searches for the setting's name, not a value, so a copied environment key would fail
        // too.
        QVERIFY(!fileText().contains("ark_key"));
    }

    // Unusable texts are refused with a reason beside the field, and nothing is stored.
    void invalidTextsNotSaved()
    {
        open();
        AiServiceRow *row = m_section->row(u"minimax"_s);
        row->setUrlText(u"api.minimax.chat"_s);
        // Outer blanks are trimmed, as enterAll() relies on, but a blank inside the key is
        // refused.
        row->setKeyText(u"two words"_s);
        QVERIFY(!QCoro::waitFor(m_section->save()));
        QVERIFY(!row->urlError().isEmpty());
        QVERIFY(!row->keyError().isEmpty());
        QVERIFY(!QFile::exists(configPath()));
    }

    // "测试连接" reports each model's outcome on its row, never quoting the key, and stores
    // nothing. One provider at a time, so answers meet their requests.
    void connectionTest()
    {
        open();
        AiServiceRow *minimax = m_section->row(u"minimax"_s);
        AiServiceRow *ark = m_section->row(u"ark"_s);
        minimax->setUrlText(m_server->url(u"/minimax"_s));
        minimax->setKeyText(kSecret);
        m_server->enqueue(FakeAiResponse::answer(u"你好"_s));
        m_section->testConnection();
        QVERIFY(m_section->testing());
        // The test runs asynchronously; QTRY_VERIFY keeps the event loop turning until it ends or
        // the wait times out.
        QTRY_VERIFY(!m_section->testing());
        QCOMPARE(minimax->results().value(0).toMap().value(u"message"_s).toString(), u"连接成功"_s);
        QVERIFY(minimax->results().value(0).toMap().value(u"ok"_s).toBool());
        QCOMPARE(ark->results().value(0).toMap().value(u"message"_s).toString(), u"未配置"_s);

        minimax->setUrlText(QString());
        minimax->setKeyText(QString());
        ark->setUrlText(m_server->url(u"/ark"_s));
        ark->setKeyText(kSecret);
        // The error body echoes the key, so the message on the row must report the 401 without
        // passing that body through.
        for (int i = 0; i < 2; ++i) // two models
            m_server->enqueue(
                FakeAiResponse::raw(401, "application/json", R"({"error":")" + kSecret.toUtf8() + R"("})"));
        m_section->testConnection();
        QTRY_VERIFY(!m_section->testing());
        QCOMPARE(ark->results().size(), 2);
        for (const QVariant &r : ark->results()) {
            QVERIFY(!r.toMap().value(u"ok"_s).toBool());
            QVERIFY(r.toMap().value(u"message"_s).toString().contains(u"401"_s));
            QVERIFY(!r.toMap().value(u"message"_s).toString().contains(kSecret));
        }
        // Request 0 was the earlier successful test, so index 1 is the first one here; it carries
        // the typed key although nothing was saved.
        QCOMPARE(m_server->requests.value(1).header("Authorization"), "Bearer " + kSecret.toUtf8());
        QVERIFY(!QFile::exists(configPath()));
    }
};

// Runs on QCoreApplication, which supplies the event loop the waits need without a display.
QTEST_GUILESS_MAIN(TestAiServiceSettings)
#include "test_ai_service_settings.moc"
