/*
 * Fetches a version file over HTTP, judges the answer and reports it to the user. checkVersion()
 * runs fetch(), which passes status and body to judge(), and the outcome picks a notice or the
 * dialog. A waiting check is given up through m_stop, whose deletion aborts the request, and
 * m_round, which tells a resumed check that it has been cancelled.
 */
#include "update_check.h"

#include "global_config.h"
#include "navigation/overlay_popup.h"
#include "net/network.h"
#include "net/reply_rules.h"
#include "notices/neo_snackbar.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/url_launcher_service.h"

#include <QCoroNetworkReply>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

UpdateCheck &UpdateCheck::instance()
{
    // Created on first use and never deleted, so references to it stay valid until the process
    // ends.
    static UpdateCheck *check = new UpdateCheck;
    return *check;
}

UpdateCheck *UpdateCheck::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership of the object and delete it, while C++ code
    // goes on using the same instance.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

UpdateCheck::Answer UpdateCheck::judge(int status, const QByteArray &body, const QString &currentVersion)
{
    if (status == 0)
        return { Outcome::failed, {} };
    if (status != 200)
        return { Outcome::refused, {} };
    // Trimming lets a file holding "1.2.0" and a newline match a running 1.2.0. The test is
    // equality, not order: a file with 1.1.9 gives differs as well.
    const QString latest = QString::fromUtf8(body).trimmed();
    return { latest == currentVersion ? Outcome::upToDate : Outcome::differs, latest };
}

QString UpdateCheck::addressHint() const
{
    return u"请在 quendra.conf 的 [update] version_url 或环境变量 QUENDRA_VERSION_URL 中设置版本文件地址"_s;
}

void UpdateCheck::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void UpdateCheck::setAddressMissing(bool missing)
{
    if (m_addressMissing == missing)
        return;
    m_addressMissing = missing;
    Q_EMIT addressMissingChanged();
}

QCoro::Task<UpdateCheck::Answer> UpdateCheck::fetch(QUrl url, QString currentVersion, QObject *stop)
{
    QNetworkReply *raw = network()->get(QNetworkRequest(url));
    const ReplyPtr reply(raw);
    // The reply is the receiver, so the connection ends with it and a later deletion of stop
    // reaches nothing.
    if (stop)
        QObject::connect(stop, &QObject::destroyed, raw, &QNetworkReply::abort);
    // A server that takes the request and never answers must not leave the user waiting.
    Timer *limit = Clock::instance().createTimer(raw);
    // An aborted reply still emits finished, so the wait below ends the same way after a timeout,
    // a cancel or a real answer.
    QObject::connect(limit, &Timer::timeout, raw, &QNetworkReply::abort);
    limit->start(kTimeoutMs);
    co_await reply.get();
    limit->stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer that broke off (cut short, aborted) is no answer.
    if (!status.isValid() || isTransportFailure(reply->error()))
        co_return judge(0, {}, currentVersion);
    co_return judge(status.toInt(), reply->readAll(), currentVersion);
}

QCoro::Task<> UpdateCheck::checkVersion(QString currentVersion)
{
    if (m_checking)
        co_return;
    const QString url = GlobalConfig::instance().settings().versionUrl;
    setAddressMissing(url.isEmpty());
    if (url.isEmpty()) {
        showNeoSnack(u"提示"_s, u"未设置更新地址"_s);
        co_return;
    }
    // Kept locally to recognise a cancel. If this is round 1, cancel() makes the counter 2 and a
    // new check makes it 3; on resuming, the first check sees 1 against 3 and leaves the newer
    // one's state alone.
    const quint64 round = ++m_round;
    m_stop = new QObject(this);
    setChecking(true);
    auto pending = fetch(QUrl(url), currentVersion, m_stop);
    const Answer answer = co_await pending;
    if (round != m_round)
        co_return; // cancelled
    // The request is over by now, so this only releases the object; the QPointer turns null by
    // itself.
    delete m_stop;
    setChecking(false);
    switch (answer.outcome) {
    case Outcome::upToDate:
        showNeoSnack(u"提示"_s, u"已是最新版本"_s, false, true);
        break;
    case Outcome::differs:
        openOverlayPopup(
            u"UpdateDialog"_s, { { u"currentVersion"_s, currentVersion }, { u"latestVersion"_s, answer.latest } });
        Q_EMIT updateOffered(currentVersion, answer.latest);
        break;
    case Outcome::refused:
        showNeoSnack(u"提示"_s, u"检查更新失败，请稍后重试"_s, true);
        break;
    case Outcome::failed:
        showNeoSnack(u"提示"_s, u"检查更新失败，请检查网络连接"_s, true);
        break;
    }
}

void UpdateCheck::cancel()
{
    if (!m_checking)
        return;
    // The order matters: deleting m_stop aborts the request and may resume the waiting check,
    // which must by then find its round outdated and checking already false.
    ++m_round;
    setChecking(false);
    delete m_stop;
}

void UpdateCheck::openDownloadPage()
{
    // Strict parsing makes a malformed address invalid instead of repairing it, so it ends in the
    // same notice as an empty one.
    const QUrl url(GlobalConfig::instance().settings().downloadUrl, QUrl::StrictMode);
    if (url.isEmpty() || !url.isValid()) {
        showNeoSnack(u"提示"_s,
            u"未设置下载页地址：请在 quendra.conf 的 [update] download_url 或环境变量 QUENDRA_DOWNLOAD_URL 中设置"_s);
        return;
    }
    auto *launcher = PlatformRegistry::instance().lookup<UrlLauncherService>(channel::urlLauncher);
    if (launcher)
        launcher->launch(url); // not waited for; a failure to open is not reported
}

} // namespace quendra
