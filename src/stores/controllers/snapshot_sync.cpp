/*
 * Keeps the account's last known server state in m_base and shows it with the pending changes
 * replayed on top. Answers from the snapshot route or the change feed replace or patch m_base, are
 * saved to the preferences and then shown through _rebuild and apply. A landed change enters
 * m_base too, and confirmed journal entries are removed after a save. m_baseSeq is the newest
 * journal change in m_base, while m_serverSeq is the backend's own number; the two are never
 * comparable. Fetches pause the sender, and each wait is followed by a check that the object and
 * session still hold.
 */
#include "snapshot_sync.h"

#include "auth_controller.h"
#include "global_config.h"
#include "json_reader.h"
#include "json_writer.h"
#include "log.h"
#include "net/backend_api.h"
#include "platform/clock.h"
#include "platform/platform_registry.h"
#include "platform/preferences_service.h"
#include "reward_controller.h"
#include "sync/account_replay.h"
#include "sync/change_feed.h"
#include "sync/change_journal.h"
#include "sync/change_outbox.h"
#include "sync/change_sender.h"
#include "todo_template_controller.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const auto kCacheKey = u"todo_data"_s;
// The cached snapshot's user, readable at start without reading the snapshot.
const auto kCacheOwnerKey = u"todo_data_owner"_s;
// Beside the snapshot in the cache: the newest confirmed change it holds, and whose it is.
const auto kCacheSeqField = "journalSeq"_L1;
const auto kCacheAccountField = "journalAccount"_L1;
// The backend's sequence number of the account the snapshot holds (the same account's only).
const auto kCacheServerSeqField = "serverSeq"_L1;

PreferencesService *preferences()
{
    return PlatformRegistry::instance().lookup<PreferencesService>(channel::preferences);
}

// Tells for which changes the backend's answer is handed to replay::apply; the others are replayed
// from their entry alone.
bool answerCounts(JournalOp op)
{
    switch (op) {
    case JournalOp::createTodos:
    case JournalOp::addPoints:
    case JournalOp::deductPoints:
    case JournalOp::createRewardItem:
    case JournalOp::setRewardPool:
    case JournalOp::setTips:
    case JournalOp::addTemplate:
        return true;
    default:
        return false;
    }
}

// A missing, empty or non-object text all come out as nullopt, so callers have one case to test.
std::optional<QJsonObject> cachedDocument()
{
    PreferencesService *prefs = preferences();
    const std::optional<QString> text = prefs ? prefs->getString(kCacheKey) : std::nullopt;
    if (!text || text->isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    return doc.isObject() ? std::optional<QJsonObject>(doc.object()) : std::nullopt;
}

} // namespace

SnapshotSync::SnapshotSync(AuthController *auth, RewardController *rewards, TodoTemplateController *templates,
    ChangeOutbox *outbox, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_rewards(rewards)
    , m_templates(templates)
    , m_outbox(outbox)
    , m_saveTimer(Clock::instance().createTimer(this))
{
    connect(m_saveTimer, &Timer::timeout, this, [this] { _saveBase(); });
    if (m_outbox) {
        // A landed change is worked into m_base on its own; the other two signals build the whole
        // shown state anew from m_base and the pending changes.
        connect(m_outbox, &ChangeOutbox::landed, this, &SnapshotSync::_onLanded);
        connect(m_outbox, &ChangeOutbox::rolledBack, this, [this] { _rebuild(); });
        connect(m_outbox, &ChangeOutbox::reinstated, this, [this] { _rebuild(); });
    }
}

QString SnapshotSync::_account() const
{
    return m_outbox ? m_outbox->account() : QString();
}

QCoro::Task<> SnapshotSync::fetchAllTodos()
{
    const qint64 started = Clock::instance().monotonicMs();
    QPointer<SnapshotSync> self(this);
    auto &client = BackendClient::instance();
    // Taken before the first wait, so that an answer arriving after a change of account can be
    // recognised.
    const quint64 session = client.session();
    // The snapshot then shows exactly the changes the backend had: none goes out meanwhile.
    const QPointer<ChangeSender> sender = m_outbox ? m_outbox->sender() : nullptr;
    bool paused = false;
    // Called on the normal path and again from the catch; the flag makes the second call do
    // nothing, so each pause gets one resume.
    const auto resume = [&] {
        if (paused && sender)
            sender->resume();
        paused = false;
    };
    try {
        if (sender) {
            // Set before the wait, so the catch also resumes the sender when pausing itself
            // throws.
            paused = true;
            auto pausing = sender->pause();
            co_await pausing;
        }
        // Tickets put fetches in order: if fetch 1 answers after fetch 2 was applied, its ticket 1
        // is not above 2 and the older state is dropped.
        const quint64 ticket = self ? ++m_fetchTicket : 0;
        std::optional<MyDataResponse> data = co_await getMyData();
        // Read before the sender resumes: a change confirmed later is not in this answer and must
        // not be counted as part of it.
        const qint64 confirmedSeq = self ? _confirmedSeq() : 0;
        resume();
        if (!client.isCurrent(session)) {
            // Sent for an account that is gone: nothing of it may reach the cache or a store.
        } else if (!data) {
            if (self)
                Q_EMIT fetchFailed();
        } else if (self && ticket > m_appliedTicket) {
            m_appliedTicket = ticket;
            if (m_auth && data->user)
                m_auth->adoptAccountName(data->user->name);
            // Its sequence number is not known: the one held stays, which is no newer than it.
            m_base = std::move(*data);
            // The confirmed entries may have left the journal already, which gives 0 here, so the
            // number held must not fall.
            m_baseSeq = std::max(m_baseSeq, confirmedSeq);
            co_await _saveBase();
            // The save waits, and the account may have changed in the meantime.
            if (self && client.isCurrent(session))
                _showServerState();
        }
    } catch (const std::exception &error) {
        resume();
        logLine(u"Error fetching todos: "_s + QString::fromUtf8(error.what()));
    }
    logLine(u"fetchAllTodos took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
}

QCoro::Task<SnapshotSync::ChangesOutcome> SnapshotSync::fetchChanges()
{
    if (changesMissing())
        co_return ChangesOutcome::missing;
    if (m_changesRunning) {
        // The start's catch-up and the stream's first event come together: one call serves both.
        const int outcome = co_await qCoro(this, &SnapshotSync::_changesSettled);
        co_return ChangesOutcome(outcome);
    }
    QPointer<SnapshotSync> self(this);
    m_changesRunning = true;
    auto fetching = _fetchChanges();
    const ChangesOutcome outcome = co_await fetching;
    // Done here and not in _fetchChanges, so that whichever way it returns, the flag is cleared
    // and waiting callers get the same outcome.
    if (self) {
        m_changesRunning = false;
        Q_EMIT _changesSettled(int(outcome));
    }
    co_return outcome;
}

QCoro::Task<SnapshotSync::ChangesOutcome> SnapshotSync::_fetchChanges()
{
    QPointer<SnapshotSync> self(this);
    auto &client = BackendClient::instance();
    const quint64 session = client.session();
    // Compared again after the request, beside the session, so that an answer never lands in
    // another account's state.
    const QString account = _account();
    const QPointer<ChangeSender> sender = m_outbox ? m_outbox->sender() : nullptr;
    // As for a snapshot: the answer shows exactly the changes the backend had.
    if (sender) {
        auto pausing = sender->pause();
        co_await pausing;
    }
    if (!self) {
        // The sender can outlive this object and would stay paused if it were not resumed on this
        // exit too.
        if (sender)
            sender->resume();
        co_return ChangesOutcome::dropped;
    }
    const quint64 ticket = ++m_fetchTicket;
    // Without a state to bring up to date the whole account is asked for.
    const qint64 since = m_base ? m_serverSeq : 0;
    const QString today = Clock::instance().now().date().toString(u"yyyyMMdd"_s);
    auto request = client.call(api::getChanges, { .query = u"since=%1&TodayStr=%2"_s.arg(since).arg(today) });
    BackendResult<AccountChanges> result = co_await request;
    // Read while the sender is still paused, for the same reason as in fetchAllTodos.
    const qint64 confirmedSeq = self ? _confirmedSeq() : 0;
    if (sender)
        sender->resume();
    if (!self || !client.isCurrent(session) || _account() != account)
        co_return ChangesOutcome::dropped;
    if (!result) {
        // Only a 404 means that the backend has no feed; any other refusal is a plain failure, and
        // the feed is asked again next time.
        if (result.error && result.error->kind() == BackendError::Kind::refused && result.error->status() == 404) {
            markChangesMissing();
            co_return ChangesOutcome::missing;
        }
        co_return ChangesOutcome::failed;
    }
    if (ticket < m_appliedTicket)
        co_return ChangesOutcome::applied; // a newer answer is in already
    const AccountChanges &changes = *result;
    // forgetState may have dropped the base while the request ran, and a partial answer cannot
    // stand without one.
    if (!changes.full && !m_base)
        co_return ChangesOutcome::failed; // nothing to bring up to date any more
    m_appliedTicket = ticket;
    if (changes.full) {
        if (m_auth && changes.user)
            m_auth->adoptAccountName(changes.user->name);
        m_base = changes.toSnapshot();
    } else {
        changes.applyTo(*m_base);
    }
    // Moves together with m_base, with no wait between them, so the next request asks from the
    // state really held: after an answer with seq 45 it sends since=45.
    m_serverSeq = changes.seq;
    m_baseSeq = std::max(m_baseSeq, confirmedSeq);
    const QList<qint64> deleted = changes.deletedItemIds;
    co_await _saveBase();
    if (!self || !client.isCurrent(session))
        co_return ChangesOutcome::dropped;
    _showServerState(deleted);
    co_return ChangesOutcome::applied;
}

QCoro::Task<> SnapshotSync::catchUp()
{
    const qint64 started = Clock::instance().monotonicMs();
    QPointer<SnapshotSync> self(this);
    // Without a sequence number held the feed answers with the whole account and its number, so
    // the snapshot route is needed only by a backend without the feed.
    bool snapshot = changesMissing();
    if (!snapshot) {
        auto fetching = fetchChanges();
        const ChangesOutcome outcome = co_await fetching;
        if (!self)
            co_return;
        // A dropped outcome passes in silence, since its answer belonged to an account or object
        // that is gone.
        if (outcome == ChangesOutcome::failed)
            Q_EMIT fetchFailed();
        snapshot = outcome == ChangesOutcome::missing;
    }
    if (snapshot) {
        auto fetching = fetchAllTodos();
        co_await fetching;
    }
    logLine(u"catchUp took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
}

void SnapshotSync::setFeed(ChangeFeed *feed)
{
    m_feed = feed;
}

void SnapshotSync::markChangesMissing()
{
    // Without a feed set nothing is remembered, and changesMissing goes on answering false.
    if (m_feed)
        m_feed->markMissing();
}

bool SnapshotSync::changesMissing() const
{
    return m_feed && m_feed->isMissing();
}

qint64 SnapshotSync::_confirmedSeq() const
{
    // Stays 0 when the journal holds no confirmed entry for this account; the std::max in the
    // callers then keeps their number.
    qint64 confirmed = 0;
    if (m_outbox && m_outbox->journal()) {
        for (const JournalEntry &e : m_outbox->journal()->entries(_account())) {
            if (e.state == JournalEntry::State::confirmed)
                confirmed = std::max(confirmed, e.seq);
        }
    }
    return confirmed;
}

QCoro::Task<std::optional<MyDataResponse>> SnapshotSync::getMyData()
{
    const QString today = Clock::instance().now().date().toString(u"yyyyMMdd"_s);
    auto request = BackendClient::instance().call(api::getMyData, { .query = u"TodayStr="_s + today });
    auto result = co_await request;
    // The error stays behind in result: callers see a failure only as an empty optional.
    co_return std::move(result.value);
}

QCoro::Task<> SnapshotSync::fetchLocal()
{
    QPointer<SnapshotSync> self(this);
    std::optional<MyDataResponse> data = co_await _loadFromLocalStorage();
    if (!self)
        co_return;
    if (!data) {
        // No copy of the account here, but changes made offline are still shown.
        if (m_outbox && !m_outbox->pending().isEmpty())
            _rebuild();
        co_return;
    }
    const QString account = m_auth ? m_auth->accountName() : QString();
    // With a known account name the copy must carry the same one, and a copy without a user is
    // discarded as well. With no name known the copy is accepted and its name offered to
    // adoptAccountName.
    if (!account.isEmpty() && (!data->user || data->user->name != account)) {
        logLine(u"Discarded the local data of another account"_s);
        clearCache();
        if (m_outbox && !m_outbox->pending().isEmpty())
            _rebuild();
        co_return;
    }
    if (m_auth && data->user)
        m_auth->adoptAccountName(data->user->name);
    // The sequence numbers lie beside the snapshot's own fields, so they are read from the cached
    // JSON itself.
    const std::optional<QJsonObject> doc = cachedDocument();
    const bool sameJournal = doc && doc->value(kCacheAccountField).toString() == _account();
    m_base = std::move(*data);
    // Journal numbers mean something only within one account's journal. Starting from 0 makes the
    // loop below replay all confirmed entries.
    m_baseSeq = sameJournal ? qint64(doc->value(kCacheSeqField).toDouble()) : 0;
    // A sequence number is the backend's count for one account: another's (or another backend's)
    // would skip changes.
    m_serverSeq = sameJournal ? qint64(doc->value(kCacheServerSeqField).toDouble()) : 0;
    // Changes confirmed after the copy was written are in the server's state already.
    if (m_outbox && m_outbox->journal()) {
        const QString acct = _account();
        const QPointer<ChangeJournal> journal = m_outbox->journal();
        const auto resolve = [journal, acct](qint64 id) { return journal ? journal->resolve(acct, id) : id; };
        for (const JournalEntry &e : journal->entries(acct)) {
            // With a copy at 7 and confirmed entries 6, 8 and 9, entry 6 is skipped, 8 and 9 are
            // applied, and m_baseSeq ends at 9. This relies on ascending order, because the limit
            // rises inside the loop.
            if (e.state == JournalEntry::State::confirmed && e.seq > m_baseSeq) {
                replay::apply(*m_base, e, resolve);
                m_baseSeq = e.seq;
            }
        }
    }
    logLine(u"fetch local success"_s);
    // Only confirmed changes went into m_base above; the pending ones are laid over a copy here.
    _rebuild();
    logLine(u"Loaded initial data from local storage"_s);
}

void SnapshotSync::apply(const MyDataResponse &data)
{
    // Goes out before the user, templates and rewards are set, so directly connected slots still
    // find the earlier ones there.
    Q_EMIT showing(data);
    GlobalConfig::instance().setCurrentUser(data.user);
    if (m_templates)
        m_templates->applySnapshot(data);
    if (m_rewards)
        m_rewards->applySnapshot(data);
}

void SnapshotSync::applyServerState(const MyDataResponse &data)
{
    // Tasks are held by pointer, so without a deep copy later replays into m_base would also alter
    // the caller's data. Neither sequence number changes, and nothing is saved here.
    m_base = replay::deepCopy(data);
    _rebuild();
}

MyDataResponse SnapshotSync::_shown() const
{
    // replay::apply changes the state in place, so it has to work on a deep copy. On m_base itself
    // each rebuild would apply pending changes again: a pending deduction of 30 from 100 would
    // show 70, then 40.
    MyDataResponse state = m_base ? replay::deepCopy(*m_base) : MyDataResponse::empty(Clock::instance().now());
    if (!m_outbox)
        return state;
    const QPointer<ChangeOutbox> outbox = m_outbox;
    const auto resolve = [outbox](qint64 id) { return outbox ? outbox->resolve(id) : id; };
    for (const JournalEntry &e : m_outbox->pending())
        replay::apply(state, e, resolve);
    return state;
}

void SnapshotSync::_rebuild()
{
    const MyDataResponse state = _shown();
    // Maps each shown task's id to whether it is open, for _showServerState to compare with the
    // next state. A task without an id cannot be followed and is left out.
    m_shownTasks.clear();
    m_shownTasks.reserve(state.items.size());
    for (const TodoPtr &todo : state.items) {
        if (todo && todo->id)
            m_shownTasks.insert(*todo->id, !todo->isCompleted());
    }
    apply(state);
}

void SnapshotSync::_showServerState(const QList<qint64> &deleted)
{
    // Copied first, because _rebuild refills m_shownTasks.
    const QHash<qint64, bool> before = m_shownTasks;
    _rebuild();
    QList<qint64> gone;
    // If 5 was open, 6 and 7 were completed, none of them is shown now and deleted holds 7, then 5
    // and 7 are reported and 6 is not.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // An open task that left, or one the backend says it deleted; a task completed on an
        // earlier day only falls out of what a snapshot holds.
        if (!m_shownTasks.contains(it.key()) && (it.value() || deleted.contains(it.key())))
            gone.append(it.key());
    }
    if (!gone.isEmpty())
        Q_EMIT tasksDeletedElsewhere(gone);
}

void SnapshotSync::_onLanded(const JournalEntry &entry, const QByteArray &answer)
{
    // A confirmation for another account must not be mixed into this account's base.
    if (entry.account != _account())
        return;
    if (!m_base)
        m_base = MyDataResponse::empty(Clock::instance().now());
    const QPointer<ChangeOutbox> outbox = m_outbox;
    const auto resolve = [outbox](qint64 id) { return outbox ? outbox->resolve(id) : id; };
    replay::apply(*m_base, entry, resolve, answerCounts(entry.op) ? &answer : nullptr);
    m_baseSeq = std::max(m_baseSeq, entry.seq);

    // What the screens show moves to the backend's ids and balance; the rest they show already.
    for (qint64 local : entry.localIds) {
        const qint64 server = resolve(local);
        // An id that resolves to itself has no other id to move to.
        if (server == local)
            continue;
        if (entry.op == JournalOp::createTodos) {
            // The open flag moves to the backend's id; left under the local one, the next
            // _showServerState would miss it and report the task as deleted elsewhere. The flag is
            // read out first because erasing invalidates the iterator.
            if (const auto shown = m_shownTasks.constFind(local); shown != m_shownTasks.cend()) {
                const bool open = *shown;
                m_shownTasks.erase(shown);
                m_shownTasks.insert(server, open);
            }
            Q_EMIT taskIdAssigned(local, server);
        } else if (entry.op == JournalOp::createRewardItem && m_rewards)
            m_rewards->rewardItemsModel()->remapId(local, server);
        else if (entry.op == JournalOp::addTemplate && m_templates)
            m_templates->templatesModel()->remapId(local, server);
    }
    if ((entry.op == JournalOp::addPoints || entry.op == JournalOp::deductPoints) && m_base->user) {
        // The base already includes the landed change, so only pending amounts are added: a base
        // of 100 with +20 and -50 pending settles at 70.
        qint64 balance = m_base->user->points;
        for (const JournalEntry &e : m_outbox->pending()) {
            const qint64 amount = e.body.trimmed().toLongLong();
            if (e.op == JournalOp::addPoints)
                balance += amount;
            else if (e.op == JournalOp::deductPoints)
                balance -= amount;
        }
        Q_EMIT balanceSettled(balance);
    }
    _saveSoon();
}

// Gives the body a new change starts from: the latest one in the outbox, else the form a task was
// created in, else what m_base holds. An empty result means that none of them knows the target.
QByteArray SnapshotSync::lastWritten(JournalOp op, std::optional<qint64> target) const
{
    if (m_outbox) {
        if (const std::optional<QByteArray> body = m_outbox->latestBody(op, target))
            return *body;
        // A task made here and not yet sent: the form it was made in.
        if (op == JournalOp::updateTodo && target && isLocalId(*target)) {
            for (const JournalEntry &e : m_outbox->pending()) {
                // One entry can create several tasks; its local ids and the JSON array in its body
                // run in parallel, so the position in one is the position in the other.
                const qsizetype at = e.op == JournalOp::createTodos ? e.localIds.indexOf(*target) : -1;
                if (at < 0)
                    continue;
                const QJsonArray made = QJsonDocument::fromJson(e.body).array();
                if (at < made.size()) {
                    TodoPtr todo = Todo::fromJson(made.at(at).toObject());
                    // Puts the local id in, so that the form names the same task as target.
                    todo->id = *target;
                    return todo->toJson();
                }
            }
        }
    }
    if (!m_base)
        return {};
    switch (op) {
    case JournalOp::updateTodo: {
        const TodoPtr todo = target ? replay::findTodo(*m_base, *target) : nullptr;
        return todo ? todo->toJson() : QByteArray();
    }
    case JournalOp::updateTemplate:
        for (const TodoTemplate &t : m_base->todoTemplates) {
            if (t.id == target)
                return t.toJson();
        }
        return {};
    case JournalOp::setTips:
        return tipsToJson(m_base->user ? m_base->user->tips : QList<Tip>());
    case JournalOp::setRewardPool: {
        // Written in the same shape as in RewardController::createOrUpdateRewardPool, so before
        // and body differ only in their texts. Without a pool the list is empty.
        JsonWriter w;
        w.beginObject().key(u"rewards").beginArray();
        if (!m_base->rewardPools.isEmpty()) {
            for (const QString &text : m_base->rewardPools.first().rewards)
                w.value(text);
        }
        w.endArray().endObject();
        return w.take();
    }
    case JournalOp::updateUserDescription: {
        JsonWriter w;
        w.value(m_base->user ? m_base->user->description : std::nullopt);
        return w.take();
    }
    default:
        return {};
    }
}

bool SnapshotSync::hasCachedAccount()
{
    PreferencesService *prefs = preferences();
    const std::optional<QString> text = prefs ? prefs->getString(kCacheKey) : std::nullopt;
    // Tests only that some text is stored, without parsing it, so loading can still find no usable
    // copy.
    return text && !text->isEmpty();
}

QString SnapshotSync::cachedAccountName()
{
    PreferencesService *prefs = preferences();
    return prefs ? prefs->getString(kCacheOwnerKey).value_or(QString()) : QString();
}

void SnapshotSync::clearCache()
{
    // Also stops the save timer, so it does not write the removed keys again.
    forgetState();
    if (PreferencesService *prefs = preferences()) {
        prefs->remove(kCacheKey);
        prefs->remove(kCacheOwnerKey);
    }
}

void SnapshotSync::forgetState()
{
    // The fetch tickets are left alone: they order requests and are not account data.
    m_base.reset();
    m_baseSeq = 0;
    m_serverSeq = 0;
    m_shownTasks.clear();
    m_saveTimer->stop();
}

void SnapshotSync::_saveSoon()
{
    // Restarted by every confirmation: a run of them is written once, after the last.
    m_saveTimer->start(kCacheDelayMs);
}

QCoro::Task<> SnapshotSync::_saveBase()
{
    // This save covers whatever the timer was still waiting to write.
    m_saveTimer->stop();
    if (!m_base)
        co_return;
    const QString account = _account();
    // Taken before the wait: if 12 is the newest change in the text being written and 13 lands
    // meanwhile, m_baseSeq rises to 13, but only entries up to 12 may leave the journal.
    const qint64 seq = m_baseSeq;
    QPointer<SnapshotSync> self(this);
    co_await _saveToLocalStorage(*m_base);
    // The cache holds their effect now; a crash before this line replays them from the journal.
    if (self && m_outbox && m_outbox->journal() && !account.isEmpty())
        m_outbox->journal()->removeConfirmedUpTo(account, seq);
}

QCoro::Task<> SnapshotSync::_saveToLocalStorage(const MyDataResponse &data)
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return;
    QByteArray json = data.toJson();
    // The snapshot's own fields first; what the journal needs follows inside the same object.
    json.chop(1);
    JsonWriter tail;
    tail.beginObject()
        .field(QString(kCacheSeqField), m_baseSeq)
        .field(QString(kCacheAccountField), _account())
        .field(QString(kCacheServerSeqField), m_serverSeq)
        .endObject();
    // Joins two objects into one: {"a":1} without its last brace, a comma, and {"b":2} without its
    // first give {"a":1,"b":2}. This needs toJson to end in the brace and to hold at least one
    // field.
    json += ',' + tail.text().mid(1);
    if (data.user && prefs->getString(kCacheOwnerKey) != data.user->name)
        prefs->setValue(kCacheOwnerKey, data.user->name);
    // Snapshot and sequence numbers go out as one value, so quitting between two writes cannot
    // part them.
    const bool saved = co_await prefs->setValue(kCacheKey, QString::fromUtf8(json));
    if (saved)
        logLine(u"Saved data to local storage"_s);
    else
        logLine(u"Error saving to local storage: the preference store refused the write"_s);
}

QCoro::Task<std::optional<MyDataResponse>> SnapshotSync::_loadFromLocalStorage()
{
    PreferencesService *prefs = preferences();
    if (!prefs)
        co_return std::nullopt;
    const std::optional<QString> text = prefs->getString(kCacheKey);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Text that cannot be parsed is logged and treated like an absent cache, so the start goes on
    // without it.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        logLine(u"Error loading from local storage: "_s
            + (error.error != QJsonParseError::NoError ? error.errorString() : u"not a JSON object"_s));
        co_return std::nullopt;
    }
    try {
        co_return MyDataResponse::read(doc.object());
    } catch (const JsonFormatError &readError) {
        // A cache of the wrong form is no cache: the fresh snapshot replaces it.
        logLine(u"Error loading from local storage: "_s + readError.message());
        co_return std::nullopt;
    }
}

} // namespace quendra
