/*
 * Checks that InstallationSettings::load() combines a configuration file with an environment
 * passed in by the caller, and that defaultConfigPath() derives the file's place from such an
 * environment.
 */
#include "installation_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestInstallationSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileValuesAndEnvironmentOverrides()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quendra.conf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[backend]\nurl=https://api.example.com/\n[ai]\nark_url=https://ark.example.com/v3\n"
                   "ark_key=file-key\n[update]\nversion_url=https://example.com/version.json\n");
        // Flushes the buffered text, so that load() reads the complete file.
        file.close();

        QProcessEnvironment env;
        // Section and key form the name: ark_key in [ai] becomes QUENDRA_AI_ARK_KEY. Both sources
        // set it, and the environment wins.
        env.insert(u"QUENDRA_AI_ARK_KEY"_s, u"env-key"_s);
        const InstallationSettings s = InstallationSettings::load(path, env);
        QCOMPARE(s.backendUrl, u"https://api.example.com"_s); // no trailing slash
        QCOMPARE(s.arkUrl, u"https://ark.example.com/v3"_s);
        QCOMPARE(s.arkKey, u"env-key"_s);
        QCOMPARE(s.versionUrl, u"https://example.com/version.json"_s);
        // Set in neither source, so it stays empty.
        QVERIFY(s.minimaxKey.isEmpty());
    }

    void missingFileGivesEmptySettings()
    {
        // A missing file is no error.
        const InstallationSettings s = InstallationSettings::load(u"/nonexistent/quendra.conf"_s, {});
        QVERIFY(s.backendUrl.isEmpty());
        QProcessEnvironment env;
        env.insert(u"XDG_CONFIG_HOME"_s, u"/tmp/cfg"_s);
        QCOMPARE(InstallationSettings::defaultConfigPath(env), u"/tmp/cfg/quendra/quendra.conf"_s);
    }
};

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "test_installation_settings.moc"
