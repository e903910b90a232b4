/*
 * Takes a credential store through write, read and remove against the desktop keyring, and through
 * its memory fallback when the session bus cannot be reached. DBUS_SESSION_BUS_ADDRESS decides
 * what a run covers: a test skips itself when the variable does not suit it. Both tests use the
 * same service name and token, and both count the captured log lines as part of the result.
 */
#include "log_capture.h"
#include "services/keychain_credential_store.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Whether any file under dir holds text in the clear.
bool anyFileContains(const QString &dir, const QByteArray &text)
{
    // Without QDir::Hidden the iterator would pass over dot files, and a token left in one would
    // go unnoticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened counts as not holding the text.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

/// The sign-in token in the OS keyring, and in memory only when there is none.
class TestKeychainCredentialStore : public QObject
{
    Q_OBJECT

    const QString m_service = u"quendra-test-"_s + QString::number(QCoreApplication::applicationPid());
    // The millisecond time changes the token from run to run, so a value left by an earlier run
    // cannot pass for this one's.
    const QString m_token = u"tok-"_s + QString::number(QDateTime::currentMSecsSinceEpoch());

private Q_SLOTS:
    void realKeyringKeepsTheToken()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a D-Bus session with an unlocked keyring (./test.sh provides one)");
        LogCapture log;
        {
            // Confined to this inner scope: the store must be gone before the next one reads, or
            // the value might come from this object's memory.
            KeychainCredentialStore store(m_service);
            QVERIFY(QCoro::waitFor(store.write(u"token"_s, m_token)));
            QVERIFY2(!store.isMemoryOnly(), qPrintable(log.lines.join(u'\n')));
        }
        KeychainCredentialStore again(m_service); // as at the next start
        QCOMPARE(QCoro::waitFor(again.read(u"token"_s)), std::optional<QString>(m_token));
        const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(!anyFileContains(home, m_token.toUtf8()));
        QVERIFY(!anyFileContains(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), m_token.toUtf8()));

        QVERIFY(QCoro::waitFor(again.remove(u"token"_s)));
        QCOMPARE(QCoro::waitFor(again.read(u"token"_s)), std::nullopt);
        QVERIFY(log.lines.isEmpty());
    }

    void withoutAKeyringTheTokenStaysInMemory()
    {
        if (qgetenv("DBUS_SESSION_BUS_ADDRESS") != "unix:path=/nonexistent/bus")
            QSKIP("run with DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus");
        LogCapture log;
        KeychainCredentialStore store(m_service);
        // Reading first makes the store try the keyring before it is asked whether it is memory
        // only.
        QCOMPARE(QCoro::waitFor(store.read(u"token"_s)), std::nullopt);
        QVERIFY(store.isMemoryOnly());
        QVERIFY(QCoro::waitFor(store.write(u"token"_s, m_token)));
        QCOMPARE(QCoro::waitFor(store.read(u"token"_s)), std::optional<QString>(m_token));
        QCOMPARE(log.lines.size(), 1); // said once, and without the token
        QVERIFY(log.lines[0].startsWith(u"No keyring available"_s));
        QVERIFY(!log.lines[0].contains(m_token));

        // A second store on the same service finds nothing, so the fallback lives in the object.
        // It is created after the log count is checked, since it may log a line of its own.
        KeychainCredentialStore nextRun(m_service);
        QCOMPARE(QCoro::waitFor(nextRun.read(u"token"_s)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestKeychainCredentialStore)
#include "test_keychain_credential_store.moc"
