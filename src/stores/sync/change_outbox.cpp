/*
 * Writes the user's edits into the journal and settles each one when the backend has answered. An
 * edit passes through record() or recordUpdate() into the journal, the sender is kicked, and its
 * landed or refused signal comes back here. A landing maps the new server ids and then confirms
 * the entry. A refusal gathers the changes that depend on it, takes it out of later writes of the
 * same record and marks what fell with it. The entries live in the journal and are read from it on
 * each call; between calls this class keeps only the current account, which the sender must share.
 */
#include "change_outbox.h"

#include "change_journal.h"
#include "change_sender.h"
#include "change_texts.h"
#include "json_reader.h"
#include "json_undo.h"
#include "log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Gives one id per created record, from an array of objects or a single object. An item without a
// numeric id yields 0 instead of being skipped, so positions still match the entry's localIds:
// [{"id":7},{},{"id":9}] gives 7, 0, 9.
QList<qint64> createdIds(const QByteArray &answer)
{
    QList<qint64> ids;
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    const auto idOf = [](const QJsonValue &value) {
        const QJsonValue id = value.toObject().value(u"id"_s);
        return id.isDouble() ? qint64(id.toDouble()) : qint64(0);
    };
    if (doc.isArray()) {
        for (const QJsonValue value : doc.array())
            ids.append(idOf(value));
    } else if (doc.isObject()) {
        ids.append(idOf(doc.object()));
    }
    return ids;
}

// Whether the entry names the record with that id (local ids are 16 digits long: a match in the
// body is that id).
bool names(const JournalEntry &entry, qint64 id)
{
    return entry.target == id || entry.body.contains(QByteArray::number(id));
}

} // namespace

ChangeOutbox::ChangeOutbox(ChangeJournal *journal, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_sender(new ChangeSender(journal, this))
{
    // The sender emits these from its sending loop and then asks for the next pending entry. The
    // slots must therefore have settled the entry before the emit returns; a queued connection
    // would let the same entry go out again.
    connect(m_sender, &ChangeSender::landed, this, &ChangeOutbox::_onLanded);
    connect(m_sender, &ChangeSender::refused, this, &ChangeOutbox::_onRefused);
    connect(m_sender, &ChangeSender::stateChanged, this, &ChangeOutbox::queueChanged);
    connect(m_journal, &ChangeJournal::changed, this, [this](const QString &account) {
        if (account == m_account)
            Q_EMIT queueChanged();
    });
}

void ChangeOutbox::setAccount(const QString &account)
{
    if (m_account == account)
        return;
    // Set before the sender is told: its stateChanged is passed on as queueChanged, and listeners
    // that then call pending() must already get the new account's entries.
    m_account = account;
    m_sender->setAccount(account);
    Q_EMIT queueChanged();
}

bool ChangeOutbox::record(QList<JournalEntry> entries)
{
    if (!m_journal || entries.isEmpty())
        return false;
    // The whole batch is checked before anything is stored, so one entry without an account drops
    // all of them and leaves no half of a draw behind.
    for (JournalEntry &e : entries) {
        if (e.account.isEmpty())
            e.account = m_account;
        if (e.account.isEmpty()) {
            logLine(u"Change journal: a change was made while nobody is signed in; it is dropped"_s);
            return false;
        }
        e.summary = describeChange(e);
    }
    // The stored copies replace the originals because listeners of recorded need the seq and key
    // the journal gave them.
    entries = m_journal->append(entries);
    Q_EMIT recorded(entries);
    m_sender->kick();
    return true;
}

bool ChangeOutbox::recordUpdate(JournalEntry entry)
{
    if (entry.account.isEmpty())
        entry.account = m_account;
    // Only the last waiting entry may be rewritten. Folding an edit into an earlier one would move
    // it ahead of the changes made in between.
    const QList<JournalEntry> waiting = m_journal ? m_journal->pending(entry.account) : QList<JournalEntry>();
    if (!waiting.isEmpty()) {
        JournalEntry tail = waiting.last();
        // Once an entry has been tried or is on its way, the backend may know its key with the old
        // body, so a newer body has to go out as an entry of its own.
        const bool untouched = tail.tries == 0 && m_sender->inFlightKey() != tail.idempotencyKey;
        if (untouched && tail.writesSameRecordAs(entry)) {
            // The tail's before is left alone, so a refusal undoes both edits at once: a name
            // changed from A to B and then to C is kept as before A, body C.
            tail.body = entry.body;
            tail.summary = describeChange(tail);
            m_journal->update(tail);
            m_sender->kick();
            return true;
        }
    }
    return record({ entry });
}

qint64 ChangeOutbox::newLocalId()
{
    return m_journal ? m_journal->newLocalId() : kFirstLocalId;
}

qint64 ChangeOutbox::resolve(qint64 id) const
{
    return m_journal ? m_journal->resolve(m_account, id) : id;
}

QList<JournalEntry> ChangeOutbox::pending() const
{
    return m_journal && !m_account.isEmpty() ? m_journal->pending(m_account) : QList<JournalEntry>();
}

std::optional<QByteArray> ChangeOutbox::latestBody(JournalOp op, std::optional<qint64> target) const
{
    // The probe carries just the fields writesSameRecordAs() compares. An op that is not a
    // whole-record write matches nothing and gives nullopt.
    JournalEntry probe;
    probe.op = op;
    probe.target = target;
    probe.account = m_account;
    const QList<JournalEntry> waiting = pending();
    for (auto it = waiting.crbegin(); it != waiting.crend(); ++it) {
        if (it->writesSameRecordAs(probe))
            return it->body;
    }
    return std::nullopt;
}

QList<JournalEntry> ChangeOutbox::refusedEntries() const
{
    QList<JournalEntry> out;
    if (!m_journal)
        return out;
    for (const JournalEntry &e : m_journal->entries(m_account)) {
        if (e.state == JournalEntry::State::refused)
            out.append(e);
    }
    return out;
}

void ChangeOutbox::retry(qint64 seq)
{
    const std::optional<JournalEntry> found = m_journal ? m_journal->find(seq) : std::nullopt;
    if (!found || found->state != JournalEntry::State::refused)
        return;
    // A new key: the backend keeps its answer to the old one and would only say no again.
    JournalEntry again = *found;
    again.idempotencyKey.clear();
    again.state = JournalEntry::State::pending;
    again.tries = 0;
    again.error.clear();
    again.createdMs = 0;
    // The copy gets a new seq when it is recorded, so the refused original has to go or the change
    // would be listed twice.
    m_journal->remove(seq);
    if (record({ again }))
        Q_EMIT reinstated();
}

void ChangeOutbox::discard(qint64 seq)
{
    if (m_journal)
        m_journal->remove(seq);
}

void ChangeOutbox::_mapCreatedIds(const JournalEntry &entry, const QByteArray &answer)
{
    if (entry.localIds.isEmpty())
        return;
    const QList<qint64> ids = createdIds(answer);
    // Pairs ids by position and stops at the shorter list. A 0 leaves its local id unmapped: three
    // local ids answered with 7, 0, 9 map the first and the third.
    for (qsizetype i = 0; i < entry.localIds.size() && i < ids.size(); ++i) {
        if (ids.at(i) > 0)
            m_journal->mapId(entry.account, entry.localIds.at(i), ids.at(i));
    }
}

void ChangeOutbox::_onLanded(const JournalEntry &entry, const QByteArray &answer)
{
    // Mapping comes first: the next entry sent may name a record this one created, and listeners
    // of landed may resolve its id.
    _mapCreatedIds(entry, answer);
    JournalEntry done = entry;
    done.state = JournalEntry::State::confirmed;
    m_journal->update(done);
    Q_EMIT landed(done, answer);
}

void ChangeOutbox::_onRefused(const JournalEntry &entry, int status)
{
    const QList<JournalEntry> waiting = m_journal->pending(entry.account);
    // The refused change, the rest of its draw, and every change that names a record it would
    // have created (those can never reach the backend).
    QList<JournalEntry> refused { entry };
    QSet<qint64> refusedSeqs { entry.seq };
    QList<qint64> lostIds;
    for (qint64 id : entry.localIds) {
        // A mapped id already has a record on the server, so changes that name it can still go
        // out.
        if (!m_journal->isMapped(entry.account, id))
            lostIds.append(id);
    }
    // One pass in queue order follows whole chains: an entry that names a lost id joins the
    // refused ones and adds its own local ids, so a later change naming one of those falls too.
    for (const JournalEntry &e : waiting) {
        if (refusedSeqs.contains(e.seq))
            continue;
        bool dependent = entry.group != 0 && e.group == entry.group;
        for (qint64 id : std::as_const(lostIds))
            dependent = dependent || names(e, id);
        if (!dependent)
            continue;
        refused.append(e);
        refusedSeqs.insert(e.seq);
        for (qint64 id : e.localIds)
            lostIds.append(id);
    }

    // Later writes of the same record were made on top of the refused one: take its change out.
    for (const JournalEntry &k : std::as_const(refused)) {
        if (!k.isWholeRecordWrite() || k.before.isEmpty())
            continue;
        for (JournalEntry later : waiting) {
            if (later.seq <= k.seq || refusedSeqs.contains(later.seq) || !later.writesSameRecordAs(k))
                continue;
            later.body = undoChange(k.before, k.body, later.body);
            // The later entry's before was also taken on top of the refused change. Left as it
            // was, a refusal of that later entry would be undone against a state the backend never
            // had.
            later.before = undoChange(k.before, k.body, later.before);
            m_journal->update(later);
        }
    }

    // A draw the balance could not pay for is simply not made: nothing to try again.
    const bool shortOfPoints = entry.op == JournalOp::deductPoints && status == 400;
    for (JournalEntry &e : refused) {
        e.state = JournalEntry::State::refused;
        // Just the entry the backend answered gets its status; the others get 0, which reads as
        // having depended on a refused change.
        e.error = refusalReason(e, e.seq == entry.seq ? status : 0);
        if (shortOfPoints)
            m_journal->remove(e.seq);
        else
            m_journal->update(e);
    }
    // Emitted after the journal is settled, so a listener that rebuilds from pending() no longer
    // meets these entries.
    Q_EMIT rolledBack(refused, status);
}

} // namespace quendra
