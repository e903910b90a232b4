/*
 * Runs the one-tap start screen in a real window, from the drawn task cards to focus mode, with a
 * scripted backend and a fake AI server. StartFixture pushes the screen on top of a home page;
 * tests then click items or call EmergencyStartViewState, and look at the page stack, the stored
 * tasks and the requests. A task with steps goes straight to focus mode, one without is broken
 * down by the AI first, and a typed one is tagged and created before that. AI answers are used in
 * the order they are queued, so a test queues them before the action that asks.
 */
#include "ai/decomposition_runner.h"
#include "ai_test_support.h"
#include "fake_ai_server.h"
#include "features/start/emergency_start_view_state.h"
#include "hardware/haptic_feedback.h"
#include "store_fixture.h"
#include "view_harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Without an id the task counts as not yet stored. The index follows the id, which matters where a
// new task's index is checked: with tasks 1 and 5 it has to be 6.
TodoPtr task(std::optional<qint64> id, const QString &name, int status = 0, bool completed = false)
{
    auto t = std::make_shared<Todo>();
    t->id = id;
    t->name = name;
    t->status = status;
    t->index = int(id.value_or(0));
    if (completed)
        t->completeTime = DateTime::parse(u"2024-05-01T08:00:00"_s);
    return t;
}

// Adds the steps to the task it was given and returns the same pointer, not a copy. A count of 0
// leaves a list that is present but empty.
TodoPtr withSteps(TodoPtr t, int count)
{
    t->subtasks = SubtaskList();
    for (int i = 0; i < count; ++i)
        t->subtasks->append(Subtask::make(u"step %1"_s.arg(i)));
    return t;
}

/// Tasks that are never offered: completed, "以后再做", not yet stored.
TodoList neverOffered()
{
    // Each of these fails for one reason only: 90 is completed, 91 has status 1 and the last has
    // no id.
    return { task(90, u"done"_s, 0, true), task(91, u"later"_s, 1), task(std::nullopt, u"unsaved"_s) };
}

/// The stores on a scripted backend and AI, the home page at the root of a real window, and the
/// one-tap start opened on top of it.
struct StartFixture
{
    FakeAiServer ai;
    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<ViewHarness> h;
    // The screen is destroyed when focus mode takes its place or the user goes back. These
    // pointers then turn null, so check them before use after such a step.
    QPointer<QQuickItem> page;
    QPointer<EmergencyStartViewState> state;

    explicit StartFixture(const TodoList &todos, bool withAi = true)
    {
        configureAiProviders(ai); // before the fixture, which sets the backend
        // Clears the service addresses and has AiHelper read the settings again, since
        // configureAiProviders() has set them up just above.
        if (!withAi) {
            InstallationSettings settings = GlobalConfig::instance().settings();
            settings.minimaxUrl = settings.arkUrl = settings.dashscopeUrl = QString();
            GlobalConfig::instance().setSettings(settings);
            AiHelper::reloadApiConfigs();
        }
        f = std::make_unique<StoreFixture>();
        f->backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200);
        f->backend.respond(u"PUT"_s, u"/FocusItem/100"_s, 204);
        f->backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 204);
        // Has to happen before the page is pushed, because the screen draws its first cards from
        // the store by itself.
        f->todos->todosModel()->replaceAll(todos);
        h = std::make_unique<ViewHarness>("Item { objectName: \"home\" }");
        page = h->push(u"EmergencyStartView"_s);
        state = ViewHarness::find<EmergencyStartViewState>(page);
    }
    ~StartFixture()
    {
        // The window goes before the stores that its screen works with; the AI server, declared
        // first, outlives both.
        h.reset();
        f.reset();
    }

    /// Waits for the choice the screen shows after its first frame.
    bool prepared() const
    {
        // Gives false after five seconds, and also while the screen is gone or busy with something
        // other than the choice.
        return QTest::qWaitFor([this] { return state && state->choosing(); }, 5000);
    }
    /// The named item of the screen; a Repeater's delegates are only in the item tree.
    QQuickItem *item(const char *name) const
    {
        if (QQuickItem *found = ViewHarness::item(page, name))
            return found;
        // Breadth first, so of several items with the same name the one nearest the page is found.
        // If the page is gone, the list starts with a null entry, which the checks in the loop
        // pass over.
        QList<QQuickItem *> pending { page.data() };
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            if (next && next->objectName() == QLatin1StringView(name))
                return next;
            if (next)
                pending.append(next->childItems());
        }
        return nullptr;
    }
    /// A real click in the middle of the named item.
    void click(const char *name) const
    {
        QQuickItem *target = item(name);
        // A failing QVERIFY leaves only this helper; the test is marked as failed but goes on
        // after the call.
        QVERIFY(target);
        // mouseClick() takes window coordinates, while the item's size is in its own.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    int cardCount() const
    {
        // The Repeater is a child item of its container too, so counting needs the name prefix.
        const QList<QQuickItem *> children = item("optionCards")->childItems();
        return int(std::count_if(children.begin(), children.end(),
            [](QQuickItem *c) { return c->objectName().startsWith(u"taskOption"_s); }));
    }
    QString hint() const { return item("selectionHint")->property("text").toString(); }
    bool redrawShown() const { return item("redrawButton")->isVisible(); }
    QStringList optionNames() const
    {
        QStringList out;
        for (const TodoPtr &t : state->optionTodos())
            out.append(t->name.value_or(QString()));
        return out;
    }
    // Filters by method and path together, in the order of arrival. Sending happens later than the
    // action, so an expected request is waited for with QTRY_COMPARE, and an absent one is checked
    // after a short wait.
    QList<FakeBackend::Request> requests(const QString &method, const QString &path) const
    {
        QList<FakeBackend::Request> out;
        for (const FakeBackend::Request &r : f->backend.requests()) {
            if (r.method == method && r.path == path)
                out.append(r);
        }
        return out;
    }
    /// Focus mode took the screen's place above the home page.
    bool inFocusModeOn(qint64 id) const
    {
        // Lets page changes finish first. A depth of 2 means that focus mode replaced the start
        // screen; pushed on top of it, the depth would be 3.
        h->settle();
        QQuickItem *current = h->currentPage();
        if (h->depth() != 2 || !current || current->objectName() != u"focusView"_s)
            return false;
        // A task made here opens under the id it was made with until the backend gives its own.
        const TodoPtr shown = f->todos->findById(qint64(current->property("todoId").toDouble()));
        return shown && shown->id == id;
    }
};

// One instance sends all kinds through the same signal, so they are told apart by its first
// argument.
int countOf(const QSignalSpy &haptics, HapticFeedback::Kind kind)
{
    return int(std::count_if(haptics.begin(), haptics.end(),
        [kind](const QList<QVariant> &args) { return args.first().value<HapticFeedback::Kind>() == kind; }));
}

// Sends the whole text as a single chunk, held back by delayMs.
FakeAiResponse stream(const QString &text, int delayMs = 15)
{
    return FakeAiResponse::sse({ FakeAiResponse::chunk(text) }, delayMs);
}

} // namespace

class TestEmergencyStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style has to be chosen before any QML with Qt Quick Controls is loaded, so this cannot
    // wait for the fixture.
    void initTestCase() { QQuickStyle::setStyle(u"Basic"_s); }

    void candidatesAreOpenStoredNowTasks()
    {
        // The ids are out of order on purpose: sorting the candidates by id or index would fail
        // the comparison.
        const TodoList offered = { task(3, u"c"_s), task(1, u"a"_s), task(2, u"b"_s) };
        const TodoList all = neverOffered() + offered;
        QCOMPARE(EmergencyStartViewState::collectCandidates(all), offered); // the store's order
        // Tasks from a template or the coach may carry no status: they are "现在做" tasks too.
        auto absentStatus = task(4, u"d"_s);
        absentStatus->status.reset();
        QCOMPARE(EmergencyStartViewState::collectCandidates({ absentStatus }), TodoList { absentStatus });
    }

    void draws_data()
    {
        QTest::addColumn<int>("candidateCount");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("hint");
        QTest::newRow("five: three of them") << 5 << 3 << u"三选一，或新建任务"_s;
        // With two candidates only two cards appear, but the hint stays the same as for three.
        QTest::newRow("two: both") << 2 << 2 << u"三选一，或新建任务"_s;
        QTest::newRow("none") << 0 << 0 << u"没有任务，先建一个"_s;
    }
    void draws()
    {
        QFETCH(int, candidateCount);
        QFETCH(int, shown);
        QFETCH(QString, hint);
        TodoList todos = neverOffered();
        QSet<QString> candidates;
        for (int i = 1; i <= candidateCount; ++i) {
            todos.append(task(i, u"任务%1"_s.arg(i)));
            candidates.insert(u"任务%1"_s.arg(i));
        }
        // Set up before the fixture, because the screen's first draw already gives a click of its
        // own.
        QSignalSpy haptics(&HapticFeedback::instance(), &HapticFeedback::requested);
        StartFixture s(todos);
        QVERIFY(s.h->ready());
        QVERIFY(s.prepared());
        QCOMPARE(s.hint(), hint);
        // The store is not empty in the last row: it holds the three tasks that are never offered,
        // and they must not bring up the button.
        QCOMPARE(s.redrawShown(), candidateCount > 0);
        QCOMPARE(s.state->title(), candidateCount > 0 ? u"选择今天的战斗"_s : u"没有可用任务"_s);

        // Every draw: distinct candidates, fresh card keys; over many draws every candidate shows
        // up and the first one is not always first.
        QSet<QString> seen;
        QSet<QString> firstShown;
        QStringList previousKeys;
        // Round 1 looks at the draw the screen made itself; the other 39 are asked for here.
        for (int draw = 1; draw <= 40; ++draw) {
            if (draw > 1)
                s.state->_randomizeTasks();
            const QStringList names = s.optionNames();
            QCOMPARE(names.size(), shown);
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), shown);
            QStringList keys;
            for (const QVariant &card : s.state->options())
                keys.append(card.toMap().value(u"key"_s).toString());
            QCOMPARE(keys.size(), shown);
            // Compared with the draw just before, in which the same task may well have appeared
            // under another key.
            for (const QString &key : std::as_const(keys))
                QVERIFY(!previousKeys.contains(key));
            previousKeys = keys;
            for (const QString &name : names) {
                QVERIFY(candidates.contains(name));
                seen.insert(name);
            }
            if (!names.isEmpty())
                firstShown.insert(names.first());
        }
        QCOMPARE(seen, candidates);
        // This rests on chance. With five candidates and an even draw, a given one is never first
        // in 40 draws with a probability of 0.8^40, about 0.00013.
        QCOMPARE(firstShown.size(), candidateCount);
        // The draws above changed only the state; the card items follow once the event loop runs.
        QTRY_COMPARE(s.cardCount(), shown);
        if (candidateCount > 0) {
            QCOMPARE(s.state->drawCount(), 40);
            QCOMPARE(countOf(haptics, HapticFeedback::Kind::selectionClick), 40);
            // The button goes through the screen's own handler, while the loop called the state
            // directly.
            s.click("redrawButton");
            QCOMPARE(s.state->drawCount(), 41);
        }

        s.click("emergencyStartBack");
        s.h->settle();
        QCOMPARE(s.h->depth(), 1);
    }

    void cardKeyAndLook_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("color");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QRgb>("dot");
        using OptS = std::optional<QString>;
        // A colour can be stored as decimal digits: 4283535318 is 0xFF518FD6. The next row gives
        // it as hex text with a 0x prefix.
        QTest::newRow("decimal colour") << std::optional<qint64>(7) << OptS(u"📚 读书"_s) << OptS(u"4283535318"_s)
                                        << u"task-option-3-7-1"_s << u"📚 读书"_s << QRgb(0xFF518FD6);
        QTest::newRow("hex colour") << std::optional<qint64>(7) << OptS(u"读书"_s) << OptS(u"0xFF112233"_s)
                                    << u"task-option-3-7-1"_s << u"读书"_s << QRgb(0xFF112233);
        // No colour and an unreadable colour have different fallbacks: 0xFF6C7A89 here, 0xFF4F8FD6
        // in the next row.
        QTest::newRow("no colour, no name") << std::optional<qint64>(7) << OptS() << OptS() << u"task-option-3-7-1"_s
                                            << u"未命名任务"_s << QRgb(0xFF6C7A89);
        // Without an id, the name takes the id's place in the key, so the card can still be told
        // apart.
        QTest::newRow("unreadable colour, no id") << std::optional<qint64>() << OptS(u"读书"_s) << OptS(u"red"_s)
                                                  << u"task-option-3-读书-1"_s << u"读书"_s << QRgb(0xFF4F8FD6);
    }
    void cardKeyAndLook()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, color);
        QFETCH(QString, key);
        QFETCH(QString, shownName);
        QFETCH(QRgb, dot);
        Todo todo;
        todo.id = id;
        todo.name = name;
        todo.color = color;
        // The two numbers end up around the id in the key: 3, id 7 and 1 give task-option-3-7-1.
        const QVariantMap card = EmergencyStartViewState::optionCard(todo, 3, 1);
        QCOMPARE(card.value(u"key"_s).toString(), key);
        QCOMPARE(card.value(u"name"_s).toString(), shownName);
        QCOMPARE(card.value(u"color"_s).value<QColor>().rgba(), dot);
    }

    void aTaskWithStepsStartsAtOnceWithoutTheAi()
    {
        QSignalSpy haptics(&HapticFeedback::instance(), &HapticFeedback::requested);
        StartFixture s({ withSteps(task(1, u"写论文"_s), 2) });
        QVERIFY(s.prepared());
        s.click("taskOption0");
        // Checked without a retry: no answer has to be waited for when the task has its steps.
        QVERIFY(s.inFocusModeOn(1));
        QCOMPARE(s.ai.requests.size(), 0);
        QCOMPARE(s.f->todos->focusTodoId(), 1);
        QTRY_COMPARE(s.requests(u"POST"_s, u"/FocusItem/setfocus"_s).size(), 1);
        // The body is the bare id, not a JSON object.
        QCOMPARE(s.requests(u"POST"_s, u"/FocusItem/setfocus"_s).first().body, "1");
        QCOMPARE(countOf(haptics, HapticFeedback::Kind::heavyImpact), 1);

        // Leaving focus mode shows the home page, not the one-tap start.
        Navigator::instance().pop();
        s.h->settle();
        QCOMPARE(s.h->depth(), 1);
        QCOMPARE(s.h->currentPage()->objectName(), u"home"_s);
    }

    void aTaskWithoutStepsIsBrokenDownFirst_data()
    {
        QTest::addColumn<int>("status"); // of the AI answer
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("steps"); // empty: the task is left as it was, nothing saved
        // The blank line between the two steps is dropped, so three lines give two steps.
        QTest::newRow("steps") << 200 << u"🧍 站起来\n\n📖 打开书\n"_s
                               << QStringList { u"🧍 站起来"_s, u"📖 打开书"_s };
        // The request succeeds but brings no usable line, which must end like a refusal: focus
        // mode opens and the task gets no list.
        QTest::newRow("blank answer") << 200 << u" \n\n"_s << QStringList();
        QTest::newRow("refused") << 500 << u"x"_s << QStringList();
    }
    void aTaskWithoutStepsIsBrokenDownFirst()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);
        // The test keeps the pointer because the break-down writes its steps into this same
        // object.
        const TodoPtr todo = task(1, u"写论文"_s);
        StartFixture s({ todo });
        QVERIFY(s.prepared());
        FakeAiResponse response = stream(answer, 50);
        response.status = status;
        s.ai.enqueue(response);

        s.state->selectOption(0);
        // No wait is needed: selectOption() has switched the screen to its busy state by the time
        // it returns.
        QVERIFY(!s.state->choosing());
        QCOMPARE(s.state->title(), u"AI 正在拆解任务..."_s);
        QCOMPARE(s.state->subtitle(), u"耐心等待，坐和放宽"_s);
        QVERIFY(s.f->todos->isDecomposing()); // break-down panels wait meanwhile
        QTRY_VERIFY(s.inFocusModeOn(1));
        QVERIFY(!s.f->todos->isDecomposing());
        // Exactly one request in the refused row too, so a failed break-down is not tried again
        // before focus mode opens.
        QCOMPARE(s.ai.requests.size(), 1);
        QVERIFY(s.ai.requests.first().json()[u"messages"_s][0][u"content"_s].toString().contains(u"写论文"_s));

        QStringList made;
        for (const SubtaskPtr &step : todo->subtasks.value_or(SubtaskList()))
            made.append(step->content.value_or(QString()));
        QCOMPARE(made, steps);
        // A break-down without steps must leave the list unset, not put an empty one in its place.
        QCOMPARE(todo->subtasks.has_value(), !steps.isEmpty());
        if (!steps.isEmpty())
            QTRY_COMPARE(s.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), 1);
        // Leaves time for a PUT that should not come: any at all without steps, or a second one
        // with them.
        QTest::qWait(50);
        QCOMPARE(s.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), steps.isEmpty() ? 0 : 1);
    }

    // "取消" stops waiting for the AI: focus mode starts on the task as it was, nothing saved.
    void cancellingTheBreakDownStartsAtOnce()
    {
        const TodoPtr todo = task(1, u"写论文"_s);
        StartFixture s({ todo });
        QVERIFY(s.prepared());
        FakeAiResponse stalled = stream(u"🧍 站起来\n📖 打开书\n"_s, 0);
        // The next chunk is due after ten minutes, so the stream is still open for the whole test
        // and only cancelling can end the wait.
        stalled.body.append({ 600'000, FakeAiResponse::chunk(u"never"_s) });
        s.ai.enqueue(stalled);
        const NoticeWatch notices;
        QVERIFY(!s.item("startCancelBreakDown")->isVisible());
        s.state->selectOption(0);
        QVERIFY(s.state->breakingDown());
        QTRY_VERIFY(s.item("startCancelBreakDown")->isVisible());
        // Waits until the first two steps have arrived. Cancelling then has something to throw
        // away, which the check for unset subtasks relies on.
        QTRY_VERIFY(!s.f->app->decompositions->buffer()->text().isEmpty());

        s.click("startCancelBreakDown");
        QVERIFY(!s.f->todos->isDecomposing());
        QTRY_VERIFY(s.inFocusModeOn(1));
        // Focus mode has replaced the screen, so its state may be gone; the null check has to come
        // first.
        QVERIFY(!s.state || !s.state->breakingDown());
        QVERIFY(!todo->subtasks);
        // Cancelling also drops the connection, so the server is not left streaming to nobody.
        QTRY_COMPARE(s.ai.closedByClient, 1);
        QTest::qWait(50);
        QVERIFY(s.requests(u"PUT"_s, u"/FocusItem/1"_s).isEmpty());
        QVERIFY(notices.shown().isEmpty());
    }

    void leavingWhileTheAiAnswersKeepsTheStepsAndOpensNothing()
    {
        const TodoPtr todo = task(1, u"写论文"_s);
        StartFixture s({ todo });
        QVERIFY(s.prepared());
        // The delay of 300 ms gives the test time to leave the screen before the answer arrives.
        s.ai.enqueue(stream(u"🧍 站起来\n📖 打开书"_s, 300));
        s.state->selectOption(0);
        Navigator::instance().pop(); // the window's back key
        s.h->settle();
        QCOMPARE(s.h->depth(), 1);

        // The break-down runs on without its screen and still saves the steps. From here on only
        // the store and the task are used, as the page has been popped.
        QTRY_COMPARE(s.requests(u"PUT"_s, u"/FocusItem/1"_s).size(), 1);
        QCOMPARE(todo->subtasks->size(), 2);
        // Gives a focus page opened by mistake the time to show up before the depth is checked
        // again.
        QTest::qWait(100);
        QCOMPARE(s.h->depth(), 1);
        QCOMPARE(s.h->currentPage()->objectName(), u"home"_s);
        QVERIFY(s.requests(u"POST"_s, u"/FocusItem/setfocus"_s).isEmpty());
    }

    void aTypedTaskIsTaggedCreatedBrokenDownAndStarted()
    {
        StartFixture s({ task(1, u"a"_s), task(5, u"b"_s) });
        QVERIFY(s.prepared());
        // The backend answers with id 100; until then the new task lives under a temporary id.
        s.f->backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200,
            R"([{"id":100,"name":"🏃 跑步","level":2,"status":0,"index":6,"color":"4293037196"}])");
        // The first answer is the tag, an emoji and a level: "🏃,2" makes 跑步 into 🏃 跑步 with level
        // 2. The second is the break-down; swapped, each would go to the wrong request.
        s.ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        s.ai.enqueue(stream(u"👟 穿鞋\n🚪 出门"_s));

        auto *panel = s.item("taskSelectionPanel");
        auto *input = s.item("newTaskInput");
        // The blanks around the name are trimmed before it is tagged, as the name sent below
        // shows.
        input->setProperty("text", u"  跑步 "_s);
        QMetaObject::invokeMethod(panel, "_submitCreate");
        QCOMPARE(input->property("text").toString(), QString()); // handed over, line cleared
        QVERIFY(s.state->creating());
        QTRY_VERIFY(s.inFocusModeOn(100));
        QCOMPARE(s.ai.requests.size(), 2); // tagging, then the break-down

        const auto created = s.requests(u"POST"_s, u"/FocusItem/list"_s);
        QCOMPARE(created.size(), 1);
        const QJsonArray sent = QJsonDocument::fromJson(created.first().body).array();
        QCOMPARE(sent.size(), 1);
        const QJsonObject t = sent.first().toObject();
        QCOMPARE(t[u"name"_s].toString(), u"🏃 跑步"_s);
        QCOMPARE(t[u"level"_s].toInt(), 2);
        QCOMPARE(t[u"content"_s].toString(), QString());
        QCOMPARE(t[u"status"_s].toInt(), 0);
        // One past the highest index in the store, which is 5.
        QCOMPARE(t[u"index"_s].toInt(), 6);
        QCOMPARE(t[u"color"_s].toString(), u"4293037196"_s);
        // An exact match is possible only because the tests run on a fixed time.
        QCOMPARE(t[u"createTime"_s].toString(), u"2024-05-01T09:00:00.000"_s);

        const TodoPtr made = s.f->todos->findById(100);
        QVERIFY(made);
        QCOMPARE(made->subtasks->size(), 2);
        // The steps are saved under the backend's id, not the temporary one the task was made
        // with.
        QTRY_COMPARE(s.requests(u"PUT"_s, u"/FocusItem/100"_s).size(), 1);
        QTRY_COMPARE(s.f->todos->focusTodoId(), 100);
    }

    void withoutAnAiATypedTaskStillStarts()
    {
        // Starts with neither tasks nor an AI, so the typed name is the only way into focus mode.
        StartFixture s({}, false);
        QVERIFY(s.prepared());
        s.f->backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200,
            R"([{"id":100,"name":"跑步","level":1,"status":0,"index":1,"color":"4293037196"}])");
        const NoticeWatch notices;
        s.state->createTaskFromName(u"跑步"_s);
        QTRY_VERIFY(s.inFocusModeOn(100));
        QVERIFY(s.ai.requests.isEmpty());
        const QJsonObject sent = QJsonDocument::fromJson(s.requests(u"POST"_s, u"/FocusItem/list"_s).first().body)
                                     .array()
                                     .first()
                                     .toObject();
        QCOMPARE(sent[u"name"_s].toString(), u"跑步"_s); // untagged
        // The level a task gets when no tag answer supplies one.
        QCOMPARE(sent[u"level"_s].toInt(), 1);
        QVERIFY(!s.f->todos->findById(100)->subtasks.has_value());
        // The missing AI is reported but does not stop the start: the task has no steps and focus
        // mode opens all the same.
        QVERIFY(!notices.shown().isEmpty());
        QVERIFY(notices.shown().first().message.startsWith(u"AI 服务未配置"_s));
    }

    void blankNamesDoNothing()
    {
        StartFixture s({});
        QVERIFY(s.prepared());
        auto *input = s.item("newTaskInput");
        input->setProperty("text", u" \t　"_s); // the ideographic space too
        QMetaObject::invokeMethod(s.item("taskSelectionPanel"), "_submitCreate");
        // The panel refuses blank text itself and leaves the line as it is, whereas a name it
        // hands over clears the line.
        QCOMPARE(input->property("text").toString(), u" \t　"_s);
        // Calls the state directly, past the panel's own check, so the state has to refuse blanks
        // as well. Waiting for the coroutine makes sure that the checks below see its end.
        QCoro::waitFor(s.state->_createTaskFromName(u"   "_s));
        QVERIFY(!s.state->creating());
        QVERIFY(s.state->choosing());
        QVERIFY(s.f->backend.requests().isEmpty());
        QVERIFY(s.ai.requests.isEmpty());
    }

    void aTaskThatCannotBeKeptSaysSoAndStays()
    {
        StartFixture s({ task(1, u"a"_s) });
        QVERIFY(s.prepared());
        // With no account the outbox cannot take the new task, so creating fails after the tagging
        // has been answered.
        s.f->app->outbox->setAccount({}); // nobody to keep the task for
        s.ai.enqueue(FakeAiResponse::answer(u"🏃,2"_s));
        const NoticeWatch notices;
        QCoro::waitFor(s.state->_createTaskFromName(u"跑步"_s));
        QVERIFY(!s.state->creating());
        QVERIFY(s.state->choosing());
        // The failed task must not stay selected, or the screen could not go back to the choice.
        QVERIFY(!s.state->selectedTask());
        QCOMPARE(notices.shown().size(), 1);
        QCOMPARE(notices.shown().first().title, u"创建失败"_s);
        QCOMPARE(notices.shown().first().message, u"请稍后重试"_s);
        QCOMPARE(notices.shown().first().kind, NoticeQueue::Kind::error);
        QCOMPARE(s.h->depth(), 2);
        QCOMPARE(s.h->currentPage(), s.page.data());
        QCOMPARE(s.ai.requests.size(), 1); // tagging only

        // The choice still works.
        s.f->todos->findById(1)->subtasks = SubtaskList { Subtask::make(u"s"_s) };
        s.state->selectOption(0);
        QVERIFY(s.inFocusModeOn(1));
    }
};

// The screen needs a window and so a GUI application, unlike tests that can do with the guiless
// main.
QTEST_MAIN(TestEmergencyStart)
#include "test_emergency_start.moc"
