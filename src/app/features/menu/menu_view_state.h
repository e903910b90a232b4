#pragma once

#include "features/tasks/todo_store_state.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The more menu's state: the running version, the entries' screens and the update check.
class MenuViewState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    /// "" until the application's version has been read.
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY currentVersionChanged)
    /// The "检查更新" entry's subtitle.
    Q_PROPERTY(QString versionSubtitle READ versionSubtitle NOTIFY currentVersionChanged)

public:
    explicit MenuViewState(QObject *parent = nullptr);

    QString currentVersion() const { return m_currentVersion; }
    QString versionSubtitle() const;

    /// Reads the running version from the platform's package information.
    void loadVersion();
    /// Starts one update check (several taps start several).
    Q_INVOKABLE void checkVersion();
    /// Opens the screen of an entry by view name; a screen that has not arrived yet opens as a
    /// placeholder with the entry's title.
    Q_INVOKABLE void open(const QString &view, const QString &title);

    /// Whether a screen of that name is part of the application.
    static bool hasView(const QString &view);
    /// Screens after which the task list is fetched again.
    static bool refetchesOnReturn(const QString &view);

    QCoro::Task<> _open(QString view, QString title);

Q_SIGNALS:
    void currentVersionChanged();

private:
    QString m_currentVersion;
};

} // namespace quendra
