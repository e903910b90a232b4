#pragma once

#include "sync/change_outbox.h"
#include "sync/journal_entry.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class Timer;

/// The refused changes, for the user to try again or drop.
class RefusedChangeModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SyncStatus")
public:
    enum Role { SeqRole = Qt::UserRole + 1, SummaryRole, ReasonRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setEntries(QList<JournalEntry> entries);

private:
    QList<JournalEntry> m_entries;
};

/// What the top bar says about the changes on their way: nothing while everything has reached
/// the backend; "离线 · 3 项更改待同步" while changes wait for it; "正在同步…" while they go; the
/// refused ones, each with 重试 / 放弃; and a folder the changes cannot be written to. It also
/// tells the user, once, of each refusal.
class SyncStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(int refusedCount READ refusedCount NOTIFY changed)
    Q_PROPERTY(QString unwritableFolder READ unwritableFolder NOTIFY changed)
    Q_PROPERTY(quendra::RefusedChangeModel *refused READ refused CONSTANT)

public:
    /// How long changes must be on their way before "正在同步…" shows (no flicker per tap).
    static constexpr qint64 kSyncingShownAfterMs = 600;

    explicit SyncStatus(ChangeOutbox *outbox, QObject *parent = nullptr);
    ~SyncStatus() override;
    static SyncStatus *create(QQmlEngine *, QJSEngine *);

    QString text() const;
    int pendingCount() const { return m_pendingCount; }
    bool syncing() const { return m_syncingShown; }
    bool offline() const;
    int refusedCount() const { return int(m_refused.rowCount()); }
    QString unwritableFolder() const { return m_unwritableFolder; }
    RefusedChangeModel *refused() { return &m_refused; }

    Q_INVOKABLE void retry(qint64 seq);
    Q_INVOKABLE void discard(qint64 seq);

Q_SIGNALS:
    void changed();

private:
    void _update();
    void _onRolledBack(const QList<quendra::JournalEntry> &entries, int status);

    QPointer<ChangeOutbox> m_outbox;
    RefusedChangeModel m_refused;
    Timer *m_syncingDelay;
    int m_pendingCount = 0;
    bool m_syncingShown = false;
    QString m_unwritableFolder;
};

} // namespace quendra
