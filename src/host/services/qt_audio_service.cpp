/*
 * Plays sound files through QMediaPlayer behind awaitable calls, and creates the players.
 * setSource() starts a load and suspends until the media status settles; play() builds on it, then
 * rewinds and starts. m_loaded names the current asset and m_loading marks a load in progress,
 * which decides whether an error goes to the log. Separately, a Qt message handler can be
 * installed to drop the media backend's chatter.
 */
#include "qt_audio_service.h"

#include "log.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quendra {

QtAudioPlayer::QtAudioPlayer(const QString &assetsDir, QObject *parent)
    : AudioPlayer(parent)
    , m_assetsDir(assetsDir)
{
    // In Qt 6 a media player without an audio output makes no sound.
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT completed();
    });
    // Failures while loading reach the caller of setSource; later ones only the log.
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        if (!m_loading)
            logLine(u"Audio playback failed ("_s + m_loaded + u"): "_s + text);
    });
}

QCoro::Task<> QtAudioPlayer::setReleaseModeStop()
{
    // Nothing to set: stop() on a QMediaPlayer keeps the source loaded anyway.
    co_return;
}

QCoro::Task<> QtAudioPlayer::stop()
{
    m_player.stop();
    co_return;
}

QCoro::Task<> QtAudioPlayer::setSource(const QString &assetPath)
{
    // Playing the same asset again skips the load. An invalid status is excluded so that a source
    // that failed can be tried again.
    if (m_loaded == assetPath && m_player.mediaStatus() != QMediaPlayer::InvalidMedia)
        co_return;
    const QString file = QDir(m_assetsDir).filePath(assetPath);
    // Checked before any state changes, so a wrong name leaves the current sound loaded.
    if (!QFileInfo(file).isFile())
        throw AudioError(u"no such sound file: "_s + file);

    // The player can be deleted while this coroutine is suspended. After each co_await, members
    // may be touched only once self has been tested.
    QPointer<QtAudioPlayer> self(this);
    m_loading = true;
    m_loaded = assetPath;
    m_player.setSource(QUrl::fromLocalFile(file));
    // One deadline covers the whole load, however many status changes occur. Each wait gets the
    // time that is left, with a floor of 1 ms so that an expired deadline never passes zero.
    const QDeadlineTimer deadline(loadTimeoutMs);
    while (self && m_player.mediaStatus() == QMediaPlayer::LoadingMedia) {
        const auto changed = co_await qCoro(&m_player, &QMediaPlayer::mediaStatusChanged,
            std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())));
        // A wait that ends slightly before the deadline goes round again; only a silent wait past
        // the deadline gives up.
        if (!changed && deadline.hasExpired())
            break;
    }
    if (!self)
        throw AudioError(u"the player went away"_s);
    m_loading = false;
    switch (m_player.mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::EndOfMedia:
        co_return;
    // Still loading at this point means the deadline passed. Clearing m_loaded keeps the next
    // setSource() for this asset from returning early.
    case QMediaPlayer::LoadingMedia:
        m_loaded.clear();
        throw AudioError(u"loading "_s + assetPath + u" timed out"_s);
    default:
        m_loaded.clear();
        throw AudioError(m_player.errorString().isEmpty() ? u"cannot play "_s + assetPath : m_player.errorString());
    }
}

QCoro::Task<> QtAudioPlayer::play(const QString &assetPath)
{
    QPointer<QtAudioPlayer> self(this);
    co_await setSource(assetPath);
    // The caller may have dropped the player during the load; play() then ends quietly.
    if (!self)
        co_return;
    // setSource() may have kept a source that is partly or fully played, so the position is reset.
    m_player.setPosition(0);
    m_player.play();
}

QCoro::Task<> QtAudioPlayer::resume()
{
    // Continues from the current position, which needs a source; the exception reaches the caller
    // when it awaits the task.
    if (m_loaded.isEmpty())
        throw AudioError(u"no sound loaded"_s);
    m_player.play();
    co_return;
}

void QtAudioPlayer::setVolume(double volume)
{
    m_output.setVolume(float(volume));
}

QtAudioService::QtAudioService(const QString &assetsDir, QObject *parent)
    : AudioService(parent)
    , m_assetsDir(assetsDir)
{ }

AudioPlayer *QtAudioService::createPlayer(QObject *parent)
{
    // The device check runs once per service, on the first player, so the log line appears at most
    // once.
    if (!m_checkedDevice) {
        m_checkedDevice = true;
        // GStreamer then plays into nothing: no error, no sound.
        if (QMediaDevices::defaultAudioOutput().isNull())
            logLine(u"No audio output device: sounds will not be heard"_s);
    }
    return new QtAudioPlayer(m_assetsDir, parent);
}

namespace {

QtMessageHandler g_previousHandler = nullptr;

bool isBackendNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Critical and fatal messages are never treated as noise, whatever their category.
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        return false;
    // The context may carry no category, and a null pointer is replaced by an empty string.
    const QLatin1StringView category(context.category ? context.category : "");
    return category.startsWith("qt.multimedia"_L1) || message.startsWith(u"PulseAudioService:"_s);
}

void filterBackendNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isBackendNoise(type, context, message))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void QtAudioService::quietBackendNoise()
{
    // A non-zero number in this variable leaves the messages unfiltered.
    if (qEnvironmentVariableIntValue("QUENDRA_AUDIO_DEBUG") != 0)
        return;
    QtMessageHandler previous = qInstallMessageHandler(filterBackendNoise);
    // On a second call the handler returned is the filter itself. Storing it would make
    // filterBackendNoise() call itself without end.
    if (previous != filterBackendNoise)
        g_previousHandler = previous;
}

QString QtAudioService::defaultAssetsDir()
{
    const QString env = qEnvironmentVariable("QUENDRA_ASSETS_DIR");
    if (!env.isEmpty())
        return env;
    // Next to the program in a build tree; under share/ once installed.
    const QDir bin(QCoreApplication::applicationDirPath());
    if (bin.exists(u"assets"_s))
        return bin.filePath(u"assets"_s);
    // The configured path is relative to the program's directory; cleanPath() resolves its ".."
    // steps, so /usr/bin/../share becomes /usr/share.
    return QDir::cleanPath(bin.filePath(QStringLiteral(QUENDRA_ASSETS_FROM_BIN)));
}

} // namespace quendra
