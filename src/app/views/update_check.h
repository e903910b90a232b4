#pragma once

#include <QCoroTask>
#include <QObject>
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

    /// A version file's answer judged: status 0 means none came.
    static Answer judge(int status, const QByteArray &body, const QString &currentVersion);
    /// Reads the version file at url (no headers) and judges it.
    static QCoro::Task<Answer> fetch(QUrl url, QString currentVersion);

    /// One check against the configured version file URL, answered with a notice or the dialog.
    QCoro::Task<> checkVersion(QString currentVersion);
    /// Opens the configured download page in the system browser (not waited for).
    Q_INVOKABLE void openDownloadPage();

Q_SIGNALS:
    /// The update dialog was opened for these versions.
    void updateOffered(const QString &currentVersion, const QString &latestVersion);

private:
    UpdateCheck() = default;
};

} // namespace quendra
