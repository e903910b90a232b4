/*
 * Turns the outbox's queue and the journal's storage state into the values the top bar binds to.
 * Queue changes run through _update(), which recounts, arms or stops the delay timer and refills
 * the refused model, while the storage signals set or clear the folder. These paths end in
 * changed(), the one signal the changing properties share, so text() and offline() are worked out
 * on each read. An instance must be constructed before QML asks for the singleton, because
 * create() only hands out the registered one.
 */
#include "sync_status.h"

#include "notices/neo_snackbar.h"
#include "platform/clock.h"
#include "sync/change_journal.h"
#include "sync/change_outbox.h"
#include "sync/change_sender.h"

#include <QFileInfo>
#include <QJSEngine>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
SyncStatus *g_status = nullptr;
}

int RefusedChangeModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a row, and a flat list has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RefusedChangeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const JournalEntry &e = m_entries.at(index.row());
    switch (role) {
    case SeqRole:
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
        return double(e.seq);
    case SummaryRole:
        return e.summary;
    case ReasonRole:
        return e.error;
    }
    return {};
}

QHash<int, QByteArray> RefusedChangeModel::roleNames() const
{
    return { { SeqRole, "seq" }, { SummaryRole, "summary" }, { ReasonRole, "reason" } };
}

void RefusedChangeModel::setEntries(QList<JournalEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

SyncStatus::SyncStatus(ChangeOutbox *outbox, QObject *parent)
    : QObject(parent)
    , m_outbox(outbox)
    , m_syncingDelay(Clock::instance().createTimer(this))
{
    g_status = this;
    connect(m_syncingDelay, &Timer::timeout, this, [this] {
        // Asks the sender again, since the outbox may be gone by the time the timer fires.
        m_syncingShown = m_outbox && m_outbox->sender()->isSending();
        Q_EMIT changed();
    });
    if (m_outbox) {
        connect(m_outbox, &ChangeOutbox::queueChanged, this, &SyncStatus::_update);
        connect(m_outbox, &ChangeOutbox::rolledBack, this, &SyncStatus::_onRolledBack);
        ChangeJournal *journal = m_outbox->journal();
        connect(journal, &ChangeJournal::storageFailed, this, [this](const QString &folder) {
            m_unwritableFolder = folder;
            showNeoSnack(u"无法保存到本机"_s,
                u"无法写入数据文件夹 %1（磁盘已满或没有写入权限）。请腾出空间或修改权限；在此之前的更改先保存在内存中，请不要退出应用。"_s
                    .arg(folder),
                true);
            Q_EMIT changed();
        });
        connect(journal, &ChangeJournal::storageRecovered, this, [this] {
            m_unwritableFolder.clear();
            Q_EMIT changed();
        });
        // The write may have failed before the connections above existed, so the current state is
        // read once as well.
        if (!journal->isSaved())
            m_unwritableFolder = QFileInfo(journal->path()).absolutePath();
    }
    _update();
}

SyncStatus::~SyncStatus()
{
    // A later instance may have taken the slot, and it must stay registered.
    if (g_status == this)
        g_status = nullptr;
}

SyncStatus *SyncStatus::create(QQmlEngine *, QJSEngine *)
{
    if (g_status)
        QJSEngine::setObjectOwnership(g_status, QJSEngine::CppOwnership);
    return g_status;
}

bool SyncStatus::offline() const
{
    return m_outbox && m_pendingCount > 0 && m_outbox->sender()->isBackingOff();
}

QString SyncStatus::text() const
{
    // The order is the priority: with 3 changes pending, the sender backing off and 1 refused, the
    // offline line with 3 wins over the refusal.
    if (!m_unwritableFolder.isEmpty())
        return u"无法写入数据文件夹"_s;
    if (offline())
        return u"离线 · %1 项更改待同步"_s.arg(m_pendingCount);
    if (m_syncingShown && m_pendingCount > 0)
        return u"正在同步…"_s;
    if (refusedCount() > 0)
        return u"%1 项更改未能保存"_s.arg(refusedCount());
    return {};
}

void SyncStatus::_update()
{
    if (!m_outbox)
        return;
    m_pendingCount = int(m_outbox->pending().size());
    const bool sending = m_outbox->sender()->isSending();
    // A running timer is not restarted, so the delay counts from the first update that saw
    // sending: with updates at 0 and 400 ms the text still shows at 600 ms.
    if (!sending) {
        m_syncingDelay->stop();
        m_syncingShown = false;
    } else if (!m_syncingShown && !m_syncingDelay->isActive()) {
        m_syncingDelay->start(kSyncingShownAfterMs);
    }
    m_refused.setEntries(m_outbox->refusedEntries());
    Q_EMIT changed();
}

void SyncStatus::_onRolledBack(const QList<JournalEntry> &entries, int status)
{
    if (entries.isEmpty())
        return;
    const JournalEntry &first = entries.first();
    if (first.op == JournalOp::deductPoints && status == 400) {
        showNeoSnack(u"积分不足"_s, u"这次抽奖没有成功，积分和奖励都已退回"_s, true);
        return;
    }
    // Only the first entry is named; 3 entries give its summary and error plus a count of 2.
    const QString more = entries.size() > 1 ? u"（连同之后的 %1 项更改）"_s.arg(entries.size() - 1) : QString();
    showNeoSnack(u"未能保存"_s, first.summary + u"："_s + first.error + more, true);
}

void SyncStatus::retry(qint64 seq)
{
    if (m_outbox)
        m_outbox->retry(seq);
}

void SyncStatus::discard(qint64 seq)
{
    if (m_outbox)
        m_outbox->discard(seq);
}

} // namespace quendra
