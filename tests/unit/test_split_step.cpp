/*
 * Checks that splitting one step of a task swaps in the smaller steps the AI answers with, exactly
 * where the old step stood, or else leaves the task as it was. SplitFixture joins a store on a
 * scripted backend, a fake AI server and a DecompositionRunner working on that store. A test
 * queues the AI's answer first, starts the split through the runner or the detail screen, lets the
 * event loop run, then compares the steps, the notices shown and the saves the backend logged. The
 * prompt text and the list surgery are also tested by direct calls, without any server.
 */
#include "ai/decompose.h"
#include "ai/decomposition_runner.h"
#include "ai/split_step.h"
#include "ai_test_support.h"
#include "features/detail/todo_view_state.h"
#include "store_fixture.h"

#include <QCoroTask>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// Renders each step as its tick plus its text, so one comparison covers order, wording and tick
// together. No list at all gives the same empty result as an empty list, and nested steps are left
// out.
QStringList texts(const std::optional<SubtaskList> &steps)
{
    QStringList out;
    for (const SubtaskPtr &s : steps.value_or(SubtaskList()))
        out.append((s->isComplete ? u"[x] "_s : u"[ ] "_s) + s->content.value_or(QString()));
    return out;
}

QByteArray done()
{
    return "data: [DONE]\n\n";
}

/// A task of four steps, the first ticked, in a store on a scripted backend, and the fake AI.
struct SplitFixture
{
    StoreFixture f;
    FakeAiServer ai;
    DecompositionRunner runner { f.todos };
    TodoPtr task = std::make_shared<Todo>();

    SplitFixture()
    {
        configureAiProviders(ai);
        GlobalConfig::instance().setBackendUrl(f.backend.url()); // the AI settings replaced it
        f.backend.respond(u"PUT"_s, u"/FocusItem/1"_s, 204);
        task->id = 1;
        task->name = u"📚 写论文"_s;
        task->content = u"周五交"_s;
        task->subtasks = SubtaskList { Subtask::make(u"📂 打开文档"_s, true), Subtask::make(u"✍️ 写开头"_s),
            Subtask::make(u"📖 查资料"_s), Subtask::make(u"💾 保存"_s) };
        // The store takes the same pointer the fixture keeps, which is why tests can read the
        // outcome of a split through task.
        f.todos->todosModel()->replaceAll({ task });
    }
    // Counts the logged saves of task 1. A save reaches the backend only once the event loop has
    // run, so a test that expects one has to poll for it.
    int saves() const
    {
        int n = 0;
        for (const FakeBackend::Request &r : f.backend.requests())
            n += r.method == u"PUT"_s && r.path == u"/FocusItem/1"_s;
        return n;
    }
};

} // namespace

class TestSplitStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptNamesTaskContentUserAndStep()
    {
        Todo todo;
        todo.name = u"📚 写论文"_s;
        todo.content = u"周五交"_s;
        User user;
        user.description = u"夜猫子"_s;
        const QString prompt = splitStepPrompt(todo, u"✍️ 写开头"_s, user);
        QVERIFY(prompt.startsWith(decomposeRules()));
        QVERIFY(prompt.contains(u"拆成2到5个更小的步骤"_s));
        // The whole ending is compared, down to the space after the self-description, so a change
        // in spacing or in the order of the blocks fails here.
        QVERIFY(prompt.endsWith(u"- 这是任务标题\n📚 写论文\n\n这是任务内容\n周五交\n这是用户的自我描述\n夜猫子 \n"
                                "- 这是卡住的步骤\n✍️ 写开头\n"_s));
        // Without notes or description only the title and the step remain.
        QVERIFY(splitStepPrompt(Todo(), u"x"_s, std::nullopt).endsWith(u"- 这是任务标题\n\n\n- 这是卡住的步骤\nx\n"_s));
    }

    void splitReplacesTheStepInPlace()
    {
        SplitFixture x;
        const SubtaskPtr second = x.task->subtasks->at(1);
        // The second line is cut across two chunks and the answer ends in blank lines. Chunks must
        // therefore be joined before lines are split, and empty lines must not become steps: two
        // steps come out, not three or four.
        x.ai.enqueue(FakeAiResponse::sse(
            { FakeAiResponse::chunk(u"💻 打开电脑\n📝 写下"_s), FakeAiResponse::chunk(u"第一个词\n\n"_s), done() }));
        NoticeWatch notices;
        QVERIFY(QCoro::waitFor(x.runner.split(1, second)));

        QCOMPARE(texts(x.task->subtasks),
            (QStringList { u"[x] 📂 打开文档"_s, u"[ ] 💻 打开电脑"_s, u"[ ] 📝 写下第一个词"_s, u"[ ] 📖 查资料"_s,
                u"[ ] 💾 保存"_s }));
        QVERIFY(x.ai.requests.first().json()[u"messages"_s][0][u"content"_s].toString().endsWith(
            u"- 这是卡住的步骤\n✍️ 写开头\n"_s));
        QVERIFY(!x.f.todos->isDecomposing());
        QTRY_COMPARE(x.saves(), 1);
        // The tick on the first step survives the save, and the new steps go out unticked.
        QCOMPARE(x.f.backend.last().body.count("\"isComplete\":true"), 1);
        QVERIFY(notices.shown().isEmpty());
        QCOMPARE(x.f.todos->points(), 0); // splitting pays nothing
    }

    void detailScreenRowShowsTheNewStepsInPlace()
    {
        SplitFixture x;
        TodoViewState screen(x.f.todos);
        screen.setRunner(&x.runner);
        screen.setTodoId(1);
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"💻 打开电脑\n📝 写下第一个词"_s), done() }));
        screen.splitStep(1);
        QVERIFY(screen.decomposing());
        QCOMPARE(screen.buffer(), x.runner.buffer()); // the answer grows on this screen
        QTRY_VERIFY(!screen.decomposing());
        // Four steps, less the one split, plus two new ones.
        QCOMPARE(screen.total(), 5);
        QCOMPARE(screen.done(), 1);
        QCOMPARE(screen.steps()->at(1)->content.value(), u"💻 打开电脑"_s);
        // Steps behind the split one move down by one: the old index 2 is now 3.
        QCOMPARE(screen.steps()->at(3)->content.value(), u"📖 查资料"_s);
    }

    // Replaces a step that has a child. The child is handed to the last of the new steps, p2, so
    // no nested work is lost. Once the parent is out of the list, a second call finds nothing to
    // replace and returns false.
    void nestedStepKeepsItsChildrenAfterTheNewSteps()
    {
        SubtaskPtr parent = Subtask::make(u"p"_s);
        parent->subtasks = SubtaskList { Subtask::make(u"c"_s) };
        SubtaskList steps { Subtask::make(u"a"_s), parent };
        QVERIFY(replaceStep(steps, parent, { Subtask::make(u"p1"_s), Subtask::make(u"p2"_s) }));
        QCOMPARE(texts(steps), (QStringList { u"[ ] a"_s, u"[ ] p1"_s, u"[ ] p2"_s }));
        QCOMPARE(texts(steps.at(2)->subtasks), QStringList { u"[ ] c"_s });
        QVERIFY(!replaceStep(steps, parent, {})); // gone now
    }

    void failedSplitChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notice"); // its title
        QTest::newRow("error status") << 0 << u"AI 服务出错（500）"_s;
        QTest::newRow("error in the stream") << 1 << u"AI 回答无法读取"_s;
        QTest::newRow("one line only") << 2 << u"没能拆得更小"_s;
        QTest::newRow("cut stream") << 3 << u"连不上 AI 服务"_s;
        QTest::newRow("step struck meanwhile") << 4 << QString();
    }

    // Runs once for each row of the data function. All rows start from an answer that would
    // succeed, two lines in two chunks, and each kind then spoils it in one way. Whatever goes
    // wrong, split must yield false, clear the decomposing flag and save nothing.
    void failedSplitChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, notice);
        SplitFixture x;
        const QStringList before = texts(x.task->subtasks);
        const SubtaskPtr second = x.task->subtasks->at(1);
        FakeAiResponse answer = FakeAiResponse::sse(
            { FakeAiResponse::chunk(u"💻 打开电脑\n"_s), FakeAiResponse::chunk(u"📝 写"_s), done() });
        if (kind == 0) {
            answer.status = 500;
        } else if (kind == 1) {
            // The error takes the place of the second chunk, so a complete first line has already
            // arrived. Even then no partial result may reach the task.
            answer.body[1].bytes = "data: {\"error\":{\"message\":\"overloaded\"}}\n\n";
        } else if (kind == 2) {
            answer = FakeAiResponse::sse({ FakeAiResponse::chunk(u"💻 打开电脑"_s), done() });
        } else if (kind == 3) {
            // The connection drops before the announced length arrived.
            answer.body.removeLast();
            answer.framing = FakeAiResponse::Framing::close;
            answer.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("5000")));
        }
        x.ai.enqueue(answer);
        NoticeWatch notices;
        QCoro::Task<bool> splitting = x.runner.split(1, second);
        // The task is held, not awaited, so this shows that split raises the flag before it first
        // suspends. It also leaves room to tick the step while the answer is still on its way.
        QVERIFY(x.f.todos->isDecomposing());
        if (kind == 4)
            second->isComplete = true;
        QVERIFY(!QCoro::waitFor(splitting));
        // Gives an unwanted save time to reach the backend, without which the zero count below
        // would prove little.
        QTest::qWait(50);

        // The test itself ticked the step here, so the texts differ from before by that tick. Only
        // the count and the identity of the step are compared.
        if (kind == 4) {
            QCOMPARE(x.task->subtasks->size(), 4);
            QVERIFY(x.task->subtasks->at(1) == second);
        } else {
            QCOMPARE(texts(x.task->subtasks), before);
            QVERIFY(x.task->subtasks->at(1) == second);
            QCOMPARE(notices.shown().size(), 1);
            QCOMPARE(notices.shown().first().kind, NoticeQueue::Kind::error);
            QCOMPARE(notices.shown().first().title, notice);
        }
        QVERIFY(!x.f.todos->isDecomposing());
        QCOMPARE(x.saves(), 0);
    }

    void cancelledSplitChangesNothingAndSaysNothing()
    {
        SplitFixture x;
        const QStringList before = texts(x.task->subtasks);
        FakeAiResponse answer = FakeAiResponse::sse({ FakeAiResponse::chunk(u"💻 打开电脑\n"_s) }, 0);
        answer.body.append({ 600'000, done() });
        x.ai.enqueue(answer);
        const NoticeWatch notices;
        QCoro::Task<bool> splitting = x.runner.split(1, x.task->subtasks->at(1));
        // Waits until some of the answer is in the buffer, so that the cancel lands in the middle
        // of a stream and there is text to throw away.
        QTRY_VERIFY(!x.runner.buffer()->text().isEmpty());
        x.runner.cancel();
        // The flag has to drop within cancel itself, before the waiting coroutine has been
        // resumed.
        QVERIFY(!x.f.todos->isDecomposing());
        QVERIFY(!QCoro::waitFor(splitting));
        QCOMPARE(texts(x.task->subtasks), before);
        QVERIFY(notices.shown().isEmpty());
        QTRY_COMPARE(x.ai.closedByClient, 1);
        QCOMPARE(x.saves(), 0);
    }

    void refusedWhileABreakDownRuns()
    {
        SplitFixture x;
        // Raised by hand to stand for a break-down in progress. No answer is queued, and the empty
        // request log shows that the refusal comes before the AI is contacted.
        x.f.todos->setIsDecomposing(true);
        QVERIFY(!QCoro::waitFor(x.runner.split(1, x.task->subtasks->at(1))));
        QVERIFY(!QCoro::waitFor(x.runner.split(1, x.task->subtasks->at(0)))); // a ticked step
        QVERIFY(x.ai.requests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSplitStep)
#include "test_split_step.moc"
