#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The update check of the more menu: reads the one-line version file, compares it with the
/// running version character for character and tells the user (a notice, or the update dialog
/// that opens the download page in the browser). It keeps no state between checks.
class UpdateCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// A check is waiting for the version file (the row shows it and offers to cancel).
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    /// The last check found no version file address: the row offers the details.
    Q_PROPERTY(bool addressMissing READ addressMissing NOTIFY addressMissingChanged)
    /// Where the version file address is set, for the row's "详情".
    Q_PROPERTY(QString addressHint READ addressHint CONSTANT)

public:
    enum class Outcome { upToDate, differs, refused, failed };

    struct Answer
    {
        Outcome outcome = Outcome::failed;
        /// The trimmed version file (with differs and upToDate).
        QString latest;
        bool operator==(const Answer &) const = default;
    };

    /// How long the version file may take before the check counts as failed.
    static constexpr qint64 kTimeoutMs = 15'000;

    static UpdateCheck &instance();
    static UpdateCheck *create(QQmlEngine *, QJSEngine *);

    bool checking() const { return m_checking; }
    bool addressMissing() const { return m_addressMissing; }
    QString addressHint() const;

    /// A version file's answer judged: status 0 means none came.
    static Answer judge(int status, const QByteArray &body, const QString &currentVersion);
    /// Reads the version file at url (no headers) and judges it; the request is aborted when
    /// `stop` is deleted.
    static QCoro::Task<Answer> fetch(QUrl url, QString currentVersion, QObject *stop = nullptr);

    /// One check against the configured version file URL, answered with a notice or the dialog.
    /// A tap while a check waits starts no second one.
    QCoro::Task<> checkVersion(QString currentVersion);
    /// Gives up the waiting check without a word.
    Q_INVOKABLE void cancel();
    /// Opens the configured download page in the system browser (not waited for).
    Q_INVOKABLE void openDownloadPage();

Q_SIGNALS:
    /// The update dialog was opened for these versions.
    void updateOffered(const QString &currentVersion, const QString &latestVersion);
    void checkingChanged();
    void addressMissingChanged();

private:
    UpdateCheck() = default;
    void setChecking(bool checking);
    void setAddressMissing(bool missing);

    bool m_checking = false;
    bool m_addressMissing = false;
    // Deleting it aborts the waiting request.
    QPointer<QObject> m_stop;
    quint64 m_round = 0;
};

} // namespace quendra
