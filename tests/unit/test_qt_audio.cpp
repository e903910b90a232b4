#include "hardware/audio_player_pool.h"
#include "hardware/sound_service.h"
#include "log_capture.h"
#include "platform/platform_registry.h"
#include "services/qt_audio_service.h"

#include <QCoroSignal>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

/// The error text of a failed task, or empty when it succeeded (waitFor never returns on a throw).
QCoro::Task<QString> failureOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const AudioError &error) {
        co_return error.text();
    }
    co_return QString();
}

const QString kAssets = QStringLiteral(QUENDRA_SOURCE_DIR "/assets");

} // namespace

/// The real Qt Multimedia player on GStreamer, here usually without any audio device: sounds
/// load and run to their end silently; broken ones fail with a message, never a crash.
class TestQtAudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyAssetLoads()
    {
        QStringList all = SoundService::chimePaths + SoundService::fanfarePaths;
        all.prepend(SoundService::boomPath);
        QtAudioService service(kAssets);
        for (const QString &path : std::as_const(all)) {
            std::unique_ptr<AudioPlayer> player(service.createPlayer(nullptr));
            QCOMPARE(QCoro::waitFor(failureOf(player->setSource(path))), QString());
        }
    }

    void playsToTheEndAndAgain()
    {
        QtAudioService service(kAssets);
        std::unique_ptr<AudioPlayer> player(service.createPlayer(nullptr));
        QSignalSpy completed(player.get(), &AudioPlayer::completed);
        QCoro::waitFor(player->setReleaseModeStop());
        QCOMPARE(QCoro::waitFor(failureOf(player->play(u"short/3.wav"_s))), QString());
        QVERIFY(completed.wait(3000));
        // Release mode "stop": the source stays loaded and starts again from the beginning.
        QCOMPARE(QCoro::waitFor(failureOf(player->resume())), QString());
        QVERIFY(completed.wait(3000));
    }

    void brokenSourcesFail()
    {
        QTemporaryDir dir;
        QFile bad(dir.filePath(u"bad.mp3"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        QtAudioService service(dir.path());
        std::unique_ptr<AudioPlayer> player(service.createPlayer(nullptr));
        QVERIFY(QCoro::waitFor(failureOf(player->setSource(u"missing.wav"_s))).startsWith(u"no such sound file: "_s));
        QVERIFY(!QCoro::waitFor(failureOf(player->setSource(u"bad.mp3"_s))).isEmpty());
        QVERIFY(!QCoro::waitFor(failureOf(player->resume())).isEmpty()); // nothing loaded
    }

    void soundServiceOnTheRealPlayers()
    {
        QtAudioService service(kAssets);
        PlatformRegistry::instance().clear();
        PlatformRegistry::instance().registerService(channel::audio, &service);
        SoundService::reset();
        test::LogCapture log;
        QCoro::waitFor(SoundService::init());
        QVERIFY(SoundService::boomPool());
        QCOMPARE(SoundService::boomPool()->idleCount(), 1);
        QCoro::waitFor(SoundService::playConfettiBoom());
        QCoro::waitFor(SoundService::playConfettiBoom());
        QCOMPARE(SoundService::boomPool()->playingCount(), 2);
        QCoro::waitFor(SoundService::playSubtaskCompleteSound());
        // Both booms end and their players go back to the pool.
        QTRY_COMPARE_WITH_TIMEOUT(SoundService::boomPool()->playingCount(), 0, 4000);
        QCOMPARE(SoundService::boomPool()->idleCount(), 2);
        for (const QString &line : std::as_const(log.lines))
            QVERIFY2(!line.startsWith(u"SoundService"_s) && !line.startsWith(u"Error playing"_s), qPrintable(line));
        SoundService::reset();
        PlatformRegistry::instance().clear();
    }

    // Without a sound server the backend complains once per player; only our one line stays.
    void backendNoiseStaysOutOfTheLog()
    {
        static QStringList reached;
        const QtMessageHandler testHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { reached.append(message); });
        QtAudioService::quietBackendNoise();
        const QLoggingCategory player("qt.multimedia.player");
        qCWarning(player) << "Failed to connect: Connection refused";
        qWarning("PulseAudioService: pa_context_connect() failed");
        qWarning("something else");
        qInstallMessageHandler(testHandler);
        QCOMPARE(reached, QStringList { u"something else"_s });
    }
};

// Defined after the class so the cases above run on Qt's own handler.
QTEST_MAIN(TestQtAudio)
#include "test_qt_audio.moc"
