/*
 * Puts the stores on a scripted backend and lets a test load state, script answers, move the clock
 * and read back what was sent or spoken. install() builds the fixture that most calls work on;
 * before it they do nothing or return an empty result. Tasks, tips and rewards come in as JSON
 * text and go through the fromJson() parsers. reset() and clearRequests() both end in
 * forgetChanges(), so that unsent changes of one case do not reach the next.
 */
#include "test_stores.h"

#include "controllers/snapshot_sync.h"
#include "features/tasks/todo_handle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quendra::test {

void TestStores::install()
{
    if (m_fixture)
        return;
    m_fixture = std::make_unique<StoreFixture>();
    m_tts = std::make_unique<FakeTtsService>();
    // The registry gets a bare pointer; m_tts keeps the service alive while it is registered.
    PlatformRegistry::instance().registerService(channel::tts, m_tts.get());
    m_fixture->backend.respond(QStringLiteral("POST"), QStringLiteral("/Reward/points"), 200, "1300");
}

void TestStores::useFirstChoices()
{
    // Only the first call installs the picker. The destructor takes it out of Random before
    // m_random is destroyed.
    if (!m_random) {
        m_random = std::make_unique<FakeRandom>();
        Random::setInstance(m_random.get());
    }
}

void TestStores::reset()
{
    if (!m_fixture)
        return;
    auto &settings = AppSettings::instance();
    settings.setTipDisplayMode(AppSettings::TipDisplayMode::banner);
    settings.setShowTimer(true);
    settings.setShowHourCount(true);
    m_fixture->todos->setHomeMinimalMode(false);
    m_fixture->todos->setCurrentTabIndex(0);
    m_fixture->todos->setCurrentTipIndex(-1);
    m_fixture->todos->setTips({});
    m_fixture->todos->todosModel()->clear();
    // Comes last, so that any change the setters above put in the outbox is dropped too.
    forgetChanges();
}

// Needs m_fixture: both callers check it first.
void TestStores::forgetChanges()
{
    // The last case's changes, sent or not, are no business of the next.
    ChangeOutbox *outbox = m_fixture->app->outbox;
    // Read before the account is blanked below: it selects the journal entries to remove and is
    // put back afterwards.
    const QString account = outbox->account();
    for (const JournalEntry &e : outbox->journal()->entries(account))
        outbox->journal()->remove(e.seq);
    // Switching away and back happens after the journal is emptied, so the outbox returns to an
    // account with no entries left.
    outbox->setAccount({});
    outbox->setAccount(account);
    m_fixture->app->sync->forgetState();
}

void TestStores::useFullscreenTips()
{
    AppSettings::instance().setTipDisplayMode(AppSettings::TipDisplayMode::startupFullscreen);
}

void TestStores::loadSnapshot(const QString &items, const QString &tips, const QString &templates)
{
    if (!m_fixture)
        return;
    const QByteArray json = snapshotJson(items.toUtf8(), 0, tips.toUtf8(), "[]", templates.toUtf8());
    // Takes the store's own path for a parsed response, where setTodos() fills the model directly.
    m_fixture->todos->_updateUIWithData(MyDataResponse::fromJson(QJsonDocument::fromJson(json).object()));
}

void TestStores::setTodos(const QString &json)
{
    if (!m_fixture)
        return;
    TodoList todos;
    // Text that is not a JSON array parses to an empty one, so the task list ends up empty.
    const QJsonArray items = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &item : items) {
        todos.append(Todo::fromJson(item.toObject()));
        // Saving any of these tasks then succeeds without further scripting: a task with id 7 gets
        // a 204 for PUT /FocusItem/7. A task without an id is scripted under 0.
        m_fixture->backend.respond(
            QStringLiteral("PUT"), QStringLiteral("/FocusItem/") + QString::number(todos.last()->id.value_or(0)), 204);
    }
    m_fixture->todos->todosModel()->replaceAll(todos);
}

void TestStores::setRewards(const QStringList &pool, const QString &items)
{
    if (!m_fixture)
        return;
    RewardPool rewardPool;
    rewardPool.rewards = pool;
    m_fixture->rewards->setRewardPool(rewardPool);
    QList<RewardItem> inventory;
    const QJsonArray array = QJsonDocument::fromJson(items.toUtf8()).array();
    for (const QJsonValue &item : array)
        inventory.append(RewardItem::fromJson(item.toObject()));
    m_fixture->rewards->rewardItemsModel()->replaceAll(inventory);
}

void TestStores::setPoints(qint64 points)
{
    if (m_fixture)
        m_fixture->todos->setPoints(points);
}

void TestStores::advance(int ms)
{
    // Steps of one millisecond, with posted events delivered after each, let work posted at
    // millisecond 10 run before the clock shows 11. One jump of the whole span would run it late.
    for (int i = 0; m_fixture && i < ms; ++i) {
        m_fixture->clock.advance(1);
        QCoreApplication::sendPostedEvents();
    }
}

void TestStores::respond(const QString &method, const QString &path, int status, const QString &body)
{
    if (m_fixture)
        m_fixture->backend.respond(method, path, status, body.toUtf8());
}

int TestStores::requestCount(const QString &method, const QString &path) const
{
    int n = 0;
    if (m_fixture) {
        // The comparison adds 1 for a match and 0 otherwise; method and path must both be equal.
        for (const FakeBackend::Request &r : m_fixture->backend.requests())
            n += r.method == method && r.path == path;
    }
    return n;
}

QString TestStores::lastBody(const QString &method, const QString &path) const
{
    QString body;
    if (m_fixture) {
        // Runs to the end without stopping at a match, so the latest request wins.
        for (const FakeBackend::Request &r : m_fixture->backend.requests()) {
            if (r.method == method && r.path == path)
                body = QString::fromUtf8(r.body);
        }
    }
    return body;
}

void TestStores::clearRequests()
{
    if (!m_fixture)
        return;
    m_fixture->backend.clearRequests();
    forgetChanges();
}

QVariant TestStores::handle(qint64 id) const
{
    return m_fixture ? todoHandle(m_fixture->todos->findById(id)) : QVariant();
}

QStringList TestStores::spoken() const
{
    QStringList out;
    if (m_tts) {
        for (const QString &call : std::as_const(m_tts->calls)) {
            // Cuts the text out of the recorded call: "speak(hello)" has 12 characters, so mid(6,
            // 5) gives "hello", without the 6 characters in front and the closing bracket.
            if (call.startsWith(QStringLiteral("speak(")))
                out.append(call.mid(6, call.size() - 7));
        }
    }
    return out;
}

} // namespace quendra::test
