/*
 * Drives the real app in-process as a user would, against a server process and AI addresses of the
 * test's own. setUp starts the server, launch builds services, state and window, and quit takes
 * them down again, so one journey can restart the app or move to a new machine number. Steps find
 * items by object name, poll through waitUntil and send real key and mouse events; they return
 * false on failure, with the reason kept in m_failure. ChildJourney runs a second process of the
 * same test program on data handed over through environment variables.
 */
#include "journey.h"

#include "ai/ai_helper.h"
#include "controllers/store_registry.h"
#include "global_config.h"
#include "navigation/navigator.h"
#include "notices/notice_queue.h"
#include "platform/platform_registry.h"
#include "services/keychain_credential_store.h"
#include "services/qt_window_manager.h"
#include "services/sqlite_preferences.h"
#include "settings/app_settings.h"
#include "shell/my_app.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace quendra::test {

namespace {

// Shown as the user sees it: visible all the way up, not faded out, its middle in the window.
bool isShown(const QQuickItem *item, const QQuickWindow *window)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    // Opacity multiplies down the tree but is not inherited by the property, so each ancestor has
    // to be asked.
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->opacity() < 0.05)
            return false;
    // Only the middle must lie in the window: an item half scrolled out still counts while its
    // centre is inside.
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QRectF(QPointF(0, 0), window->size()).contains(middle);
}

// Depth first, the topmost child first (higher z, then later siblings), so popups and overlays
// come before the screens beneath them. A popup is found by its content item.
void collectShown(QQuickItem *root, const QString &name, const QQuickWindow *window, QList<QQuickItem *> &found)
{
    // A popup is no item: it counts as shown by its content, wherever the overlay put that.
    for (QObject *child : root->children()) {
        if (child->objectName() != name || qobject_cast<QQuickItem *>(child))
            continue;
        auto *content = child->property("contentItem").value<QQuickItem *>();
        if (content && child->property("visible").toBool() && isShown(content, window))
            found.append(content);
    }
    // Reversing first makes later siblings win ties, and the stable sort keeps that order within
    // equal z. Children A (z 0), B (z 1), C (z 0) are visited as B, C, A.
    QList<QQuickItem *> children = root->childItems();
    std::reverse(children.begin(), children.end());
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() > b->z(); });
    for (QQuickItem *child : std::as_const(children)) {
        // A hidden child hides its whole subtree, so the branch is skipped. One that merely fails
        // isShown, say for having no size, is still searched, since its children may show.
        if (!child->isVisible())
            continue;
        if (child->objectName() == name && isShown(child, window))
            found.append(child);
        collectShown(child, name, window, found);
    }
}

// Focus often sits on an inner editor, so callers ask whether it is anywhere inside the named
// item. A null item or a null ancestor gives false.
bool isWithin(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

} // namespace

// The process id in the keyring service name keeps test processes running side by side from
// sharing a token.
Journey::Journey(const QString &name)
    : m_name(name)
    , m_output(QStringLiteral(QUENDRA_E2E_OUTPUT_DIR) + u'/' + name)
    , m_dataDir(m_data.path())
    , m_keyringService(u"quendra-e2e-"_s + QString::number(QCoreApplication::applicationPid()))
{ }

// Must come before launch, which opens the data folder, keyring service and backend address set
// here.
void Journey::adopt(const QString &dataDir, const QString &keyringService, const QString &backendUrl, int machine)
{
    m_dataDir = dataDir;
    m_keyringService = keyringService;
    m_backendUrl = backendUrl;
    m_machine = machine;
}

Journey::~Journey()
{
    // A stopped process can neither answer nor act on a termination signal, so the server is let
    // run again before anything is torn down.
    holdServer(false);
    // The desktop keyring outlives the test; leave nothing of ours in it.
    startFresh();
}

bool Journey::setUp()
{
    // Qt Quick Controls takes its style before the first QML that uses it is loaded, so this
    // cannot wait for launch.
    QQuickStyle::setStyle(u"Basic"_s);
    if (!m_data.isValid())
        return fail(u"no temporary folder"_s);
    if (!m_server.start())
        return fail(m_server.error());
    // Emptied so that screenshots of an earlier run do not mix with this one's.
    m_output.removeRecursively();
    if (!m_output.mkpath(u"."_s))
        return fail(u"cannot create "_s + m_output.path());
    qInfo().noquote() << "Screenshots of" << m_name << "go to" << m_output.path();
    return true;
}

// The registry is given bare pointers while the journey owns the services, which is why quit
// clears the registry before it frees them. m_view must exist by now, as the window manager is
// built on it.
void Journey::registerServices()
{
    auto &registry = PlatformRegistry::instance();
    registry.clear();
    const QDir data(m_dataDir);
    // The machine number picks the file: machine 2 uses preferences-2.db. A relaunch under the
    // same number finds its data again, and a new number starts empty.
    m_prefs = std::make_unique<SqlitePreferences>(data.filePath(u"preferences-%1.db"_s.arg(m_machine)));
    // The change journal lives in the machine's data folder, as it does in the app.
    m_paths = std::make_unique<FolderPathProvider>(data.filePath(u"machine-%1"_s.arg(m_machine)));
    registry.registerService(channel::pathProvider, m_paths.get());
    m_keyring = std::make_unique<KeychainCredentialStore>(m_keyringService);
    m_windowManager = std::make_unique<QtWindowManager>(m_view.get());
    registry.registerService(channel::tts, &m_tts);
    registry.registerService(channel::preferences, m_prefs.get());
    registry.registerService(channel::windowManager, m_windowManager.get());
    registry.registerService(channel::credentials, m_keyring.get());
}

// Starts the app, ending a running one first. Preferences and keyring token stay, so calling it
// again is a restart on the same machine; startFresh is the way to a new one.
bool Journey::launch()
{
    quit();
    // In the host's order: the window, the services, the settings, the root state, the screens.
    m_view = std::make_unique<QQuickView>();
    m_view->setTitle(u"Quendra"_s);
    m_view->setColor(QColor(0xF9, 0xFB, 0xFE));
    m_view->resize(420, 820);
    registerServices();
    QCoro::waitFor(AppSettings::instance().init());
    InstallationSettings settings;
    const QString backend = backendUrl();
    settings.backendUrl = backend;
    settings.minimaxUrl = m_ai.url(u"/minimax"_s);
    settings.minimaxKey = u"mm-key"_s;
    settings.arkUrl = m_ai.url(u"/ark"_s);
    settings.arkKey = u"ark-key"_s;
    settings.dashscopeUrl = m_ai.url(u"/dashscope"_s);
    settings.dashscopeKey = u"ds-key"_s;
    GlobalConfig::instance().setSettings(settings);
    GlobalConfig::instance().setBackendUrl(backend);
    // GlobalConfig lives as long as the process, so the user of an earlier launch would otherwise
    // still be set.
    GlobalConfig::instance().setCurrentUser(std::nullopt);
    AiHelper::reloadApiConfigs();

    StoreRegistry::instance().clear();
    m_app = std::make_unique<MyApp>(nullptr);
    m_app->start();
    m_view->engine()->addImportPath(u"qrc:/qt/qml"_s);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(QUrl(u"qrc:/qt/qml/Quendra/shell/Main.qml"_s));
    if (m_view->status() != QQuickView::Ready) {
        QStringList errors;
        for (const QQmlError &error : m_view->errors())
            errors.append(error.toString());
        return fail(u"Main.qml did not load: "_s + errors.join(u'\n'));
    }
    m_view->show();
    m_view->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return fail(u"the window was never shown"_s);
    return true;
}

// Undoes launch from the outside in, and does nothing if no app is up. The order matters: the
// window goes while the stores and services its screens use still exist, and the services go last.
void Journey::quit()
{
    if (!m_app && !m_view)
        return;
    m_view.reset();
    NoticeQueue::instance().clear();
    StoreRegistry::instance().clear();
    m_app.reset();
    // Objects released with deleteLater are destroyed now, while the services registered for them
    // are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlatformRegistry::instance().clear();
    m_windowManager.reset();
    // A keyring job deleted while it runs is called back after its death: let them end.
    if (m_keyring)
        waitUntil([&] { return m_keyring->findChildren<QKeychain::Job *>().isEmpty(); }, u"keyring jobs"_s, 10'000);
    m_keyring.reset();
    m_prefs.reset();
    m_paths.reset();
}

// Moves on to the next machine number, so the next launch opens new preferences and a new journal,
// and removes the sign-in token, which is not tied to that number.
bool Journey::startFresh()
{
    quit();
    ++m_machine;
    return forgetToken();
}

bool Journey::forgetToken()
{
    // A busy machine can keep the keyring past the app's 3 s: wait longer, and read back, since a
    // delete that timed out may not have happened.
    QDeadlineTimer deadline(30'000);
    while (!deadline.hasExpired()) {
        KeychainCredentialStore keyring(m_keyringService);
        keyring.setTimeoutMs(10'000);
        const bool removed = QCoro::waitFor(keyring.remove(u"token"_s));
        // Both the delete must succeed and a read must find nothing. A store that reports itself
        // memory-only does not count, however empty it reads, and the loop tries again with a new
        // one.
        const bool gone = removed && !QCoro::waitFor(keyring.read(u"token"_s));
        const bool answered = !keyring.isMemoryOnly();
        // Jobs still running when their store goes would be called back after its death.
        waitUntil([&] { return keyring.findChildren<QKeychain::Job *>().isEmpty(); }, u"keyring jobs"_s, 10'000);
        if (gone && answered)
            return true;
    }
    return fail(u"the keyring kept the sign-in token"_s);
}

// The sign-in gate is a page that holds another, so the name of the item inside it is returned.
// Empty means no page yet, or a gate that has loaded nothing.
QString Journey::screen() const
{
    QQuickItem *top = Navigator::instance().currentPage();
    if (!top)
        return {};
    if (top->objectName() == u"signInGate"_s) {
        auto *shown = top->property("item").value<QQuickItem *>();
        return shown ? shown->objectName() : QString();
    }
    return top->objectName();
}

QString Journey::backendUrl() const
{
    return m_backendUrl.isEmpty() ? m_server.url() : m_backendUrl;
}

QQuickItem *Journey::bubble(const QString &emoji) const
{
    for (QQuickItem *b : findAll(u"taskBubble"_s)) {
        if (b->property("emoji").toString() == emoji)
            return b;
    }
    return nullptr;
}

QString Journey::noticeMessage() const
{
    QQuickItem *card = find(u"noticeCard"_s);
    return card ? card->property("message").toString() : QString();
}

// The first match is the topmost, so an item in an open popup is preferred to one of the same name
// on the screen beneath.
QQuickItem *Journey::find(const QString &name) const
{
    const QList<QQuickItem *> found = findAll(name);
    return found.isEmpty() ? nullptr : found.first();
}

// Without a window the list is empty, not an error, so conditions may go on polling after quit.
QList<QQuickItem *> Journey::findAll(const QString &name) const
{
    QList<QQuickItem *> found;
    if (m_view)
        collectShown(m_view->contentItem(), name, m_view.get(), found);
    return found;
}

// Gives an empty string for an item that is not shown as well as for one with no text. Use
// waitForItem first where the difference matters.
QString Journey::textOf(const QString &name) const
{
    QQuickItem *item = find(name);
    return item ? item->property("text").toString() : QString();
}

// Returns false so that a step can end with "return fail(...)" or "ok || fail(...)". A later
// message replaces an earlier one.
bool Journey::fail(const QString &message)
{
    m_failure = message;
    return false;
}

// The condition is tested before the deadline, so it runs at least once even with no time left. A
// timeout saves a screenshot and names the current screen.
bool Journey::waitUntil(const std::function<bool()> &condition, const QString &what, int timeoutMs)
{
    // Short qWait steps as QTRY_* takes them: QTest::qWaitFor's bare passes of the event loop
    // leave the keyring's D-Bus replies undelivered here.
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            shot(u"failed"_s);
            return fail(u"Timed out after %1 ms waiting for %2 (screen: %3)"_s.arg(timeoutMs).arg(what, screen()));
        }
        QTest::qWait(20);
    }
    return true;
}

bool Journey::waitForScreen(const QString &name, int timeoutMs)
{
    auto *stack = m_view ? m_view->rootObject()->findChild<QQuickItem *>(u"navigationStack"_s) : nullptr;
    // The name changes as soon as the page is pushed, so the stack must also have finished its
    // transition. With no stack found the wait can only time out.
    return waitUntil(
        [&] { return screen() == name && stack && !stack->property("busy").toBool(); }, u"screen "_s + name, timeoutMs);
}

bool Journey::waitForItem(const QString &name, int timeoutMs)
{
    return waitUntil([&] { return find(name) != nullptr; }, name + u" to show"_s, timeoutMs);
}

// Passes at once if the item was never shown, so wait for it to appear first when its going is
// what is tested.
bool Journey::waitForGone(const QString &name, int timeoutMs)
{
    return waitUntil([&] { return find(name) == nullptr; }, name + u" to go"_s, timeoutMs);
}

bool Journey::waitForText(const QString &name, const QString &text, int timeoutMs)
{
    if (waitUntil([&] { return textOf(name) == text; }, name, timeoutMs))
        return true;
    // Replaces the timeout message with one that gives both the text found and the text wanted.
    return fail(u"%1 reads \"%2\", not \"%3\" (screen: %4)"_s.arg(name, textOf(name), text, screen()));
}

bool Journey::click(const QString &name)
{
    // Looked up again on every poll, so an item rebuilt during the wait is still found.
    return clickWhenStill([&] { return find(name); }, name);
}

bool Journey::click(QQuickItem *item)
{
    // If the item is destroyed during the wait the pointer turns null, and the click times out
    // instead of using a dead object.
    QPointer<QQuickItem> target(item);
    return clickWhenStill([&] { return target.data(); }, item ? item->objectName() : u"nothing"_s);
}

bool Journey::clickWhenStill(const std::function<QQuickItem *()> &target, const QString &what)
{
    // Still for a few frames, so a sheet sliding in or a page turning is not clicked on the way.
    QQuickItem *item = nullptr;
    QPointF lastPosition;
    QElapsedTimer still;
    // Any movement restarts the clock, and the item counts as still after 80 ms in one place,
    // about four polls of waitUntil. The first sighting starts the clock too, since still is not
    // yet valid.
    const auto atRest = [&] {
        item = target();
        if (!item || !item->isEnabled())
            return false;
        const QPointF position = item->mapToScene(QPointF(0, 0));
        if (position != lastPosition || !still.isValid()) {
            lastPosition = position;
            still.start();
        }
        return still.elapsed() >= 80;
    };
    if (!waitUntil(atRest, what + u" to take a click"_s))
        return false;
    const QPoint middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // Moved there first, so hover handling sees the pointer arrive before the button goes down.
    QTest::mouseMove(m_view.get(), middle);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, middle);
    return true;
}

bool Journey::type(const QString &name, const QString &text)
{
    if (!click(name))
        return false;
    return waitForFocus(name) && typeKeys(text);
}

bool Journey::typeKeys(const QString &text)
{
    if (!m_view)
        return fail(u"no window"_s);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n') {
            // A line break is sent as Shift+Return to a multi-line editor and as plain Return to
            // any other item.
            const bool multiLine = m_view->activeFocusItem() && m_view->activeFocusItem()->inherits("QQuickTextEdit");
            QTest::keyClick(m_view.get(), Qt::Key_Return, multiLine ? Qt::ShiftModifier : Qt::NoModifier);
            continue;
        }
        // A character beyond the BMP is one key press of two UTF-16 units.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The loop adds one more, so this skips the second half of a pair: an emoji at 0 moves i
        // to 1, and the next character is read at 2.
        i += length - 1;
        const QChar c = character.at(0);
        // Qt's codes for ASCII letters and digits equal the upper-case character, so "a" is sent
        // as Key_A. Others, such as "任", go as Key_unknown and arrive through the event's text,
        // which also carries the case.
        const auto key = c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_view.get(), key, character, Qt::NoModifier);
    }
    return true;
}

bool Journey::key(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_view)
        return fail(u"no window"_s);
    QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
    return true;
}

bool Journey::holdKey(int key, int ms)
{
    if (!m_view)
        return fail(u"no window"_s);
    QTest::keyPress(m_view.get(), Qt::Key(key));
    // qWait runs the event loop, so timers and animations tied to the held key go on.
    QTest::qWait(ms);
    QTest::keyRelease(m_view.get(), Qt::Key(key));
    return true;
}

bool Journey::waitForFocus(const QString &name)
{
    return waitUntil(
        [&] { return m_view && isWithin(m_view->activeFocusItem(), find(name)); }, name + u" to take the keys"_s);
}

bool Journey::tabTo(const QString &name, int maxPresses)
{
    if (!waitForItem(name))
        return false;
    for (int i = 0; i < maxPresses; ++i) {
        // Checked before each press, so an item that already has the focus needs none; the check
        // after the loop covers the last press.
        if (isWithin(m_view->activeFocusItem(), find(name)))
            return true;
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QTest::qWait(20);
    }
    return isWithin(m_view->activeFocusItem(), find(name)) || fail(name + u" not reached by Tab"_s);
}

bool Journey::press(int key)
{
    if (!m_view)
        return fail(u"no window"_s);
    QTest::keyClick(m_view.get(), Qt::Key(key));
    return true;
}

bool Journey::signIn(const QString &user, const QString &password)
{
    // Stops at the first step that fails, so m_failure names that step.
    return waitForScreen(u"loginView"_s) && type(u"loginUserName"_s, user) && type(u"loginPassword"_s, password)
        && click(u"loginButton"_s) && waitForScreen(u"homeView"_s);
}

bool Journey::openTab(const QString &key)
{
    const QString page = u"homePage_"_s + key;
    if (!click(u"homeTab_"_s + key))
        return false;
    // A page counts as shown once its middle is in the window: 420 wide at x = 200, its middle is
    // at 410 and find returns it in mid-slide. Its left edge must therefore reach 0 as well.
    return waitUntil(
        [&] {
            QQuickItem *item = find(page);
            return item && qAbs(item->mapToScene(QPointF(0, 0)).x()) < 0.5;
        },
        page + u" to settle"_s);
}

// names must follow the order in which the monsters appear. Each fall is seen by the name
// changing, so two equal names in a row would time out.
bool Journey::strikeAll(const QStringList &names)
{
    for (const QString &name : names) {
        if (!waitForText(u"monsterName"_s, name) || !click(u"attackButton"_s)
            || !waitUntil([&] { return textOf(u"monsterName"_s) != name; }, name + u" to fall"_s))
            return false;
    }
    if (!waitForItem(u"claimButton"_s))
        return false;
    // The victory scales in from nothing.
    return waitUntil(
        [&] {
            QQuickItem *victory = find(u"focusVictory"_s);
            return victory && victory->scale() == 1.0;
        },
        u"the victory to scale in"_s);
}

QString Journey::signUp(const QString &user, const QString &password)
{
    return api()->signUp(user, password);
}

bool Journey::addTasks(const QString &token, const QStringList &names)
{
    QJsonArray tasks;
    for (const QString &name : names)
        tasks.append(QJsonObject { { u"name"_s, name }, { u"id"_s, QJsonValue::Null }, { u"status"_s, 0 },
            { u"level"_s, 2 }, { u"subtasks"_s, QJsonValue::Null } });
    const int status = api()->post(u"/FocusItem/list"_s, toJson(tasks), token).status;
    return status == 200 || fail(u"creating tasks answered %1"_s.arg(status));
}

// SIGSTOP freezes the server with its connections open, so requests hang instead of being refused.
// SIGCONT lets it go on where it stopped.
void Journey::holdServer(bool held)
{
    ::kill(pid_t(m_server.process().processId()), held ? SIGSTOP : SIGCONT);
}

bool Journey::keyringHoldsToken() const
{
    // Reads through a store of its own, so the answer does not rest on what the running app
    // remembers.
    KeychainCredentialStore keyring(m_keyringService);
    const std::optional<QString> token = QCoro::waitFor(keyring.read(u"token"_s));
    return token && !token->isEmpty() && !keyring.isMemoryOnly();
}

QString Journey::preference(const QString &key) const
{
    return m_prefs ? m_prefs->getString(key).value_or(QString()) : QString();
}

// Signs in on a connection of its own and returns what the server holds for today, so a test can
// check that the app's changes arrived there.
QJsonObject Journey::snapshot(const QString &user, const QString &password)
{
    auto client = api();
    const QByteArray form = toJson(QJsonObject { { u"Username"_s, user }, { u"Password"_s, password } });
    const QString token = client->send("POST", u"/login"_s, form, {}, false).object().value(u"token"_s).toString();
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
    return client->get(u"/FocusItem/getmydataV2?TodayStr="_s + today, token).object();
}

void Journey::shot(const QString &step)
{
    if (!m_view)
        return;
    // The running number keeps files in the order of the steps: after two shots, a step "claimed"
    // is saved as 03-claimed.png.
    const QString file = m_output.filePath(u"%1-%2.png"_s.arg(++m_shots, 2, 10, QChar(u'0')).arg(step));
    m_view->grabWindow().save(file);
}

QJsonObject taskRecord(const QString &name, const QStringList &steps)
{
    QJsonArray subtasks;
    for (const QString &step : steps)
        subtasks.append(QJsonObject { { u"content"_s, step }, { u"isComplete"_s, false } });
    return QJsonObject { { u"name"_s, name }, { u"id"_s, QJsonValue::Null }, { u"status"_s, 0 }, { u"level"_s, 2 },
        { u"subtasks"_s, subtasks } };
}

// Starts this same test program again with one test function, and the phase variable tells that
// function which part to play. Errors pass through to the parent's output, while standard output
// is kept for waitForLine.
ChildJourney::ChildJourney(const Journey &parent, const char *phase, const QString &testFunction)
    : m_process(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kPhase), QString::fromLatin1(phase));
    env.insert(u"QUENDRA_JOURNEY_DATA"_s, parent.dataDir());
    env.insert(u"QUENDRA_JOURNEY_KEYRING"_s, parent.keyringService());
    env.insert(u"QUENDRA_JOURNEY_BACKEND"_s, parent.backendUrl());
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QCoreApplication::applicationFilePath(), { testFunction });
}

ChildJourney::~ChildJourney()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

void ChildJourney::adoptParentsMachine(Journey &j, int machine, const QString &keyringService)
{
    // With no service named, the child gets a keyring of its own by process id and so starts
    // without the parent's token. Passing the parent's service shares the sign-in.
    j.adopt(qEnvironmentVariable("QUENDRA_JOURNEY_DATA"),
        keyringService.isEmpty() ? u"quendra-e2e-"_s + QString::number(QCoreApplication::applicationPid())
                                 : keyringService,
        qEnvironmentVariable("QUENDRA_JOURNEY_BACKEND"), machine);
}

bool ChildJourney::started() const
{
    return m_process->waitForStarted();
}

// Returns what follows prefix on the first line that has it: "ready 80" with prefix "ready " gives
// "80". Output is kept between calls, so a line printed before the call is found, and asking again
// gives the same line.
std::optional<QByteArray> ChildJourney::waitForLine(const QByteArray &prefix, int ms)
{
    QDeadlineTimer deadline(ms);
    while (true) {
        QList<QByteArray> lines = m_output.split('\n');
        // The piece after the last line break may still be growing; "ready 8" must not be taken
        // for "ready 80".
        lines.removeLast(); // not ended yet
        for (const QByteArray &line : std::as_const(lines)) {
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        }
        if (deadline.hasExpired() || m_process->state() == QProcess::NotRunning)
            break;
        QTest::qWait(20);
        m_output += m_process->readAllStandardOutput();
    }
    m_output += m_process->readAllStandardOutput();
    return std::nullopt;
}

} // namespace quendra::test
