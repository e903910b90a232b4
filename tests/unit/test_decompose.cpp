/*
 * Tests how a task is broken into steps by an AI service: building the prompt, cutting the answer
 * into lines, and running the whole exchange against fake servers. The prompt tests compare exact
 * text. The runner tests enqueue a scripted answer, start a coroutine, let the event loop or the
 * fake clock move it on, and then look at the task's steps, the shared text buffer, the notices
 * and the saves. Settings, the current user and the store registry are shared by the whole
 * process, so tests that change them put them back.
 */
#include "ai/ai_stream_exchange.h"
#include "ai/decompose.h"
#include "ai/decomposition_runner.h"
#include "ai/text_buffer.h"
#include "ai_test_support.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "fake_ai_server.h"
#include "fake_clock.h"
#include "features/detail/break_button_state.h"
#include "log_capture.h"
#include "store_fixture.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// These markers are copied from the prompt and must match it exactly. An extra granularity rule
// lands between the two line breaks at the end of this one, so it fits only a prompt without such
// a rule.
const QString kRulesEnd = u"直接给出一个两分钟内可以完成的启动任务列表。\n\n"_s;
const QString kExampleStart = u"\n\n例如用户输入："_s;
const QString kExampleEnd = u"- 这是任务标题\n"_s;

// An absent description and an empty one are different cases for the prompt, hence the optional
// parameter.
std::optional<User> userWith(std::optional<QString> description)
{
    User user;
    user.description = std::move(description);
    return user;
}

/// The text between the rules and the example.
QString upperInsertion(const QString &prompt)
{
    // indexOf gives -1 for a marker that is not found, and the slice would then mean nothing; a
    // change to the prompt's wording has to be made in the markers too.
    const qsizetype from = prompt.indexOf(kRulesEnd) + kRulesEnd.size();
    return prompt.mid(from, prompt.indexOf(kExampleStart) - from);
}

// Leaves the subtasks unset rather than empty, which lets tests tell a task that never got steps
// from one with an empty list.
TodoPtr makeTodo(qint64 id, const QString &name)
{
    auto todo = std::make_shared<Todo>();
    todo->id = id;
    todo->name = name;
    return todo;
}

// An absent list comes out like an empty one, so tests that care about the difference look at the
// optional itself.
QStringList contents(const std::optional<SubtaskList> &steps)
{
    QStringList out;
    for (const SubtaskPtr &step : steps.value_or(SubtaskList()))
        out.append(step->content.value_or(QString()));
    return out;
}

/// A stream that sends pieces at once, then nothing for ten minutes.
FakeAiResponse stallingAfter(const QList<QByteArray> &pieces)
{
    // The last piece keeps the response unfinished, so the exchange can end only through a time
    // limit or a cancel.
    FakeAiResponse response = FakeAiResponse::sse(pieces, 0);
    response.body.append({ 600'000, FakeAiResponse::chunk(u"never"_s) });
    return response;
}

/// Task 7 without steps in the application's stores, on a scripted backend that takes its save;
/// the fake AI; and the application's runner, wired to sign-out as in the product.
struct RunnerFixture
{
    // Declaration order matters: the runner reference is bound to an object reached through the
    // store fixture, so the fixture has to be built first.
    FakeAiServer ai;
    StoreFixture f;
    DecompositionRunner &runner;
    TodoPtr task = makeTodo(7, u"写论文"_s);
    /// Changes written for any account.
    int written = 0;

    RunnerFixture()
        : runner(*f.app->decompositions)
    {
        configureAiProviders(ai);
        GlobalConfig::instance().setBackendUrl(f.backend.url()); // the AI settings replaced it
        f.backend.respond(u"PUT"_s, u"/FocusItem/7"_s, 204);
        f.todos->todosModel()->replaceAll({ task });
        // The lambda keeps the address of this fixture, so the fixture must stay where it was
        // built.
        QObject::connect(f.app->outbox, &ChangeOutbox::recorded, [this] { ++written; });
    }
    // Counts saves that reached the backend, whereas the written counter rises when a change is
    // recorded. A save arrives later than its record, so tests wait for this number when they
    // expect one.
    int saves() const
    {
        int n = 0;
        for (const FakeBackend::Request &r : f.backend.requests())
            n += r.method == u"PUT"_s && r.path == u"/FocusItem/7"_s;
        return n;
    }
};

} // namespace

// Lets test tables hold scripted responses as column values. The macro has to stand outside any
// namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(quendra::test::FakeAiResponse)

class TestDecompose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptInsertions_data()
    {
        QTest::addColumn<std::optional<QString>>("content");
        QTest::addColumn<std::optional<User>>("user");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");

        const QString contentBlock = u"这是任务内容\n带上笔记本\n"_s;
        const std::optional<QString> content = u"带上笔记本"_s;
        // Without a description the content appears only below the title; the insertion between
        // the rules and the example stays empty.
        QTest::newRow("content, no user") << content << std::optional<User>() << QString() << contentBlock;
        QTest::newRow("content, user without description")
            << content << userWith(std::nullopt) << QString() << contentBlock;
        const QString both = contentBlock + u"这是用户的自我描述\n夜猫子 \n"_s;
        // Once the user has a description, the content and description blocks go into both places.
        QTest::newRow("content and description twice") << content << userWith(u"夜猫子"_s) << both << both;
        const QString emptyDescription = contentBlock + u"这是用户的自我描述\n \n"_s;
        // A description that is set but empty still brings its heading and a line holding one
        // blank.
        QTest::newRow("empty description counts")
            << content << userWith(QString()) << emptyDescription << emptyDescription;
        const QString descriptionOnly = u"这是用户的自我描述\n夜猫子 \n"_s;
        // Empty content is treated the other way: it adds no block, not even a heading.
        QTest::newRow("empty content") << std::optional<QString>(QString()) << userWith(u"夜猫子"_s) << descriptionOnly
                                       << descriptionOnly;
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<User>() << QString() << QString();
    }

    void promptInsertions()
    {
        QFETCH(std::optional<QString>, content);
        QFETCH(std::optional<User>, user);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        Todo todo;
        todo.name = u"📚 写论文"_s;
        todo.content = content;

        const QString prompt = decomposePrompt(todo, user);
        QVERIFY(prompt.startsWith(u"你是一个任务启动助手，为ADHD用户建立一个无压力的任务启动流程。\n"_s));
        QCOMPARE(upperInsertion(prompt), upper);
        // The match runs to the very end of the prompt, including the closing line break and
        // trailing spaces, so nothing can follow the lower insertion unnoticed.
        QVERIFY(prompt.endsWith(kExampleEnd + u"📚 写论文\n\n"_s + lower + u"\n            "_s));
    }

    void promptExampleText()
    {
        const QString prompt = decomposePrompt(Todo(), std::nullopt);
        QVERIFY(prompt.contains(u"\n\n例如用户输入：\n打扫房间\n\n你的回复：\n"
                                "\U0001F9CD\u200D\u2642\uFE0F 站起来！\n🧹 立即去拿扫把\n"
                                "\U0001F441\uFE0F 打扫第一个看到的地方\n\u267B\uFE0F 继续打扫和整理剩余的地方\n"
                                "👍 房间变干净了\n\n\n- 下面是用户的输入，请根据用户的输入进行拆解：\n"_s));
        QVERIFY(prompt.endsWith(kExampleEnd + u"\n\n\n            "_s)); // no name, no insertions
    }

    void getDecomposePromptUsesTheCurrentUserAndLogs()
    {
        GlobalConfig::instance().setCurrentUser(userWith(u"学生"_s));
        LogCapture log;
        Todo todo;
        todo.name = u"复习"_s;
        const QString prompt = getDecomposePrompt(todo);
        // Reset before the checks, because a failing check returns from the slot at once and the
        // user would stay set for later tests.
        GlobalConfig::instance().setCurrentUser(std::nullopt);
        QVERIFY(upperInsertion(prompt).contains(u"学生 \n"_s));
        // Exactly one log entry is expected, holding the whole prompt with its line breaks.
        QCOMPARE(log.lines, QStringList { prompt });
    }

    void lineToStep_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("lines") << u"🧍 站起来\n📖 打开书"_s
                               << QStringList { u"🧍 站起来"_s, u"📖 打开书"_s };
        QTest::newRow("CRLF") << u"a\r\nb\r\n"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("five lines, blank runs")
            << u"1\n\n\n2\n\n\n3\n\n\n4\n\n\n5"_s << QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s };
        // Blanks at both ends of a line are trimmed, but numbers and dashes stay: " - 拿书 " becomes
        // "- 拿书".
        QTest::newRow("numbering kept") << u"1. 站起来\n - 拿书 "_s << QStringList { u"1. 站起来"_s, u"- 拿书"_s };
        QTest::newRow("only blanks") << u" \n\t\n\r\n"_s << QStringList();
        QTest::newRow("empty") << QString() << QStringList();
    }

    void lineToStep()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);
        const SubtaskList made = subtasksFromAnswer(answer);
        // This local list hides the contents() helper inside the slot.
        QStringList contents;
        for (const SubtaskPtr &step : made) {
            // value() throws if a step has no content, so this also checks that the content is
            // set.
            contents.append(step->content.value());
            QVERIFY(!step->isComplete);
            QVERIFY(!step->id);
            QVERIFY(!step->subtasks);
        }
        QCOMPARE(contents, steps);
    }

    void breakButtonPress()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s)); // MiniMax slot
        FakeAiServer server;
        configureAiProviders(server);
        // Removes whatever an earlier test left behind, so that the store put in below is the only
        // one.
        StoreRegistry::instance().clear();
        TodoController store(nullptr);
        StoreRegistry::instance().put(&store);
        const TodoPtr todo = makeTodo(7, u"写论文"_s);
        store.todosModel()->replaceAll({ todo });

        DecompositionRunner runner(&store);
        TextBuffer &buffer = *runner.buffer();
        // Text left from an earlier answer, so that the check for an empty buffer further down
        // proves something.
        buffer.setText(u"上次的回答"_s);
        BreakButtonState panel;
        panel.setStore(&store);
        panel.setTodoId(7);
        panel.setRunner(&runner);
        BreakButtonState otherPanel; // another screen's panel
        otherPanel.setStore(&store);
        otherPanel.setTodoId(7);
        otherPanel.setRunner(&runner);
        QSignalSpy busy(&panel, &BreakButtonState::decomposingChanged);

        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"🧍 站起来\n"_s),
            FakeAiResponse::chunk(u"\n📖 打开"_s), FakeAiResponse::chunk(u"书"_s) }));
        // The coroutine runs at once up to its first wait, so the busy state and the cleared
        // buffer can be checked right after the call, before the answer has come. The task is kept
        // in order to wait for its end.
        QCoro::Task<> running = panel.decompose();
        QVERIFY(panel.decomposing());
        // The busy state comes through the shared runner and store, so a panel that did not start
        // the work shows it too.
        QVERIFY(otherPanel.decomposing());
        QCOMPARE(buffer.text(), QString()); // cleared before the request
        QCoro::waitFor(otherPanel.decompose()); // refused while one runs
        QCoro::waitFor(running);

        QCOMPARE(server.requests.size(), 1);
        QVERIFY(!panel.decomposing());
        // One change to busy and one back; the refused press adds none.
        QCOMPARE(busy.size(), 2);
        // The buffer holds the answer as it came, blank line included. The steps drop that line,
        // and join 打开 and 书, which arrived in separate chunks, into one step.
        QCOMPARE(buffer.text(), u"🧍 站起来\n\n📖 打开书"_s);
        QCOMPARE(todo->subtasks->size(), 2);
        QCOMPARE(todo->subtasks->at(1)->content.value(), u"📖 打开书"_s);

        // A task deleted while its answer streamed is not brought back.
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"a"_s) }, 100));
        // The delayed answer leaves time to empty the list while the request is still open.
        QCoro::Task<> deleted = panel.decompose();
        store.todosModel()->clear();
        QCoro::waitFor(deleted);
        // Still the two steps from the first run: the late answer "a" has not replaced them, even
        // on the object this test holds.
        QCOMPARE(todo->subtasks->size(), 2);
        QVERIFY(!store.isDecomposing());
        // The registry was given the address of a local store, which is about to be destroyed.
        StoreRegistry::instance().clear();
    }

    void breakDownBeforeFocusWaitsItsTurn()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        FakeAiServer server;
        configureAiProviders(server);
        StoreRegistry::instance().clear();
        TodoController store(nullptr);
        const TodoPtr panelTask = makeTodo(7, u"写论文"_s);
        const TodoPtr startTask = makeTodo(8, u"跑步"_s);
        store.todosModel()->replaceAll({ panelTask, startTask });
        DecompositionRunner runner(&store);

        // Another task's break-down runs: the start waits for it instead of being refused.
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"📖 打开书"_s) }, 100));
        // Answers are handed out in the order they were enqueued, so this one goes to the second
        // request, the one for task 8.
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"👟 穿鞋"_s) }));
        // The order of these two calls is the point: the first takes the runner, and the second
        // has to find it busy. The delay on the first answer keeps it so.
        QCoro::Task<> panel = runner.run(7);
        QCoro::Task<> start = runner.runBeforeFocus(8);
        QCoro::waitFor(panel);
        QCoro::waitFor(start);
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(panelTask->subtasks->size(), 1);
        QCOMPARE(startTask->subtasks->first()->content.value(), u"👟 穿鞋"_s);
        // The runner now names the task whose turn came last.
        QCOMPARE(runner.todoId(), 8);
        QVERIFY(!store.isDecomposing());

        // The same task's break-down was running: its steps are used, no second request.
        const TodoPtr same = makeTodo(9, u"打扫"_s);
        store.todosModel()->replaceAll({ same });
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"🧹 拿扫把"_s) }, 100));
        QCoro::Task<> again = runner.run(9);
        QCoro::waitFor(runner.runBeforeFocus(9));
        QCoro::waitFor(again);
        // Two requests from the first half and one here: the start used the running answer for
        // task 9 without asking again.
        QCOMPARE(server.requests.size(), 3);
        QCOMPARE(same->subtasks->size(), 1);
    }

    void granularityChoosesTheRules_data()
    {
        QTest::addColumn<int>("granularity");
        QTest::addColumn<QString>("extraRule");
        using G = AppSettings::DecomposeGranularity;
        // The standard row expects no extra rule at all, so the two other rows show exactly what
        // their settings add.
        QTest::newRow("标准: the prompt as it always was") << int(G::standard) << QString();
        QTest::newRow("粗") << int(G::coarse) << u"- 这次拆得粗一些，只分成3到4个步骤。\n"_s;
        QTest::newRow("细") << int(G::fine) << u"- 这次拆得更细，每个步骤都要在一分钟内可以完成。\n"_s;
    }

    void granularityChoosesTheRules()
    {
        QFETCH(int, granularity);
        QFETCH(QString, extraRule);
        // Written out whole, so the standard prompt is checked byte for byte.
        const QString rules
            = u"你是一个任务启动助手，为ADHD用户建立一个无压力的任务启动流程。\n"
              "你需要帮助用户把一个大的任务拆解成一个两分钟内可以完成的启动任务列表，帮助用户克服开始的困难，成功开始任"
              "务。\n"
              "\n我将强调规则\n- 回复不要有任何标点和标题，直接回复任务内容。\n"
              "- 拆解原则是最小化，比如读书就是看一行字，写作就是写一个词，打扫房间就是拿起扫把。"
              "目标是让用户在两分钟内完成这个启动任务\n- 任务之间用换行符分割\n- 每个子任务有一个与其内容的emoji\n"
              "- 不要回复标点和序号，这会导致我解析失败。\n- 除了分解结果，不要有任何多余回复，任何！！！\n"
              "- 任务难度越高，请分解的步骤越细，越简单，越容易上手，越有利于用户开始任务。\n"
              "- 对于意义不明的任务，直接把它当成一个任务，不要质疑它的合理性，直接给出一个两分钟内可以完成的启动任务列表。\n"_s;
        const QString insertion = u"这是任务内容\n周五交\n这是用户的自我描述\n夜猫子 \n"_s;
        // The extra rule follows the last standard rule and comes before the blank line. The
        // insertion is used twice because this user has a description.
        const QString expected = rules + extraRule + u"\n"_s + insertion
            + u"\n\n例如用户输入：\n打扫房间\n\n你的回复：\n\U0001F9CD\u200D\u2642\uFE0F "
              u"站起来！\n🧹 "
              u"立即去拿扫把\n"
              "\U0001F441\uFE0F 打扫第一个看到的地方\n\u267B\uFE0F 继续打扫和整理剩余的地方\n👍 房间变干净了\n\n\n"
              "- 下面是用户的输入，请根据用户的输入进行拆解：\n- 这是任务标题\n📚 写论文\n\n"_s
            + insertion + u"\n            "_s;

        StoreFixture f;
        FakeAiServer server;
        configureAiProviders(server);
        // The runner saves the new steps, so the backend needs an answer ready for that request.
        f.backend.respond(u"PUT"_s, u"/FocusItem/7"_s, 204);
        GlobalConfig::instance().setCurrentUser(userWith(u"夜猫子"_s));
        const TodoPtr todo = makeTodo(7, u"📚 写论文"_s);
        todo->content = u"周五交"_s;
        f.todos->todosModel()->replaceAll({ todo });
        DecompositionRunner runner(f.todos);
        BreakButtonState panel;
        panel.setStore(f.todos);
        panel.setRunner(&runner);
        panel.setTodoId(7);
        panel.setGranularity(granularity);
        // The panel's choice goes into the application's settings, which later tests share; it is
        // set back to standard before the comparison, as a failure there would leave the slot
        // early.
        QCOMPARE(int(AppSettings::instance().decomposeGranularity()), granularity);
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"📂 打开文档"_s) }));
        QCoro::waitFor(panel.decompose());
        GlobalConfig::instance().setCurrentUser(std::nullopt);
        AppSettings::instance().setDecomposeGranularity(AppSettings::DecomposeGranularity::standard);

        // The prompt travels as the content of the first message, so this checks what was really
        // sent and not only what was built.
        QCOMPARE(server.requests.first().json()[u"messages"_s][0][u"content"_s].toString(), expected);
    }

    void streamDecompositionForTheOneTapStart()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        FakeAiServer server;
        configureAiProviders(server);
        TextBuffer buffer;
        server.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"👟 穿鞋\n🚪 出门"_s) }));
        // Needs neither a store nor a runner: the steps come back in the result, and the caller
        // decides what to do with them.
        const Decomposition answer = QCoro::waitFor(streamDecomposition(makeTodo(1, u"跑步"_s), &buffer));
        QVERIFY(answer.outcome == AiHelper::StreamOutcome::answered);
        // The last line has no line break behind it and still counts, because the stream ended
        // properly. A stream cut short loses such a line.
        QCOMPARE(answer.steps.size(), 2);
        QVERIFY(server.requests.first().json()[u"messages"_s][0][u"content"_s].toString().contains(u"跑步"_s));
    }

    // A failed break-down says why, writes nothing and leaves the task's steps as they were.
    void aFailedBreakDownWritesNothing_data()
    {
        QTest::addColumn<FakeAiResponse>("response");
        // Zero means that the response fails by itself and the clock need not move.
        QTest::addColumn<qint64>("silenceMs"); // until a limit runs out
        QTest::addColumn<QString>("notice"); // its title
        FakeAiResponse refused = FakeAiResponse::sse({ FakeAiResponse::chunk(u"🧍 站起来\n"_s) });
        // The body would make a valid step; the status alone has to turn it into a failure.
        refused.status = 500;
        QTest::newRow("HTTP 500") << refused << qint64(0) << u"AI 服务出错（500）"_s;
        // The exchange itself succeeds here, but blank lines give no steps, and that counts as a
        // failure with its own title.
        QTest::newRow("answer without steps")
            << FakeAiResponse::sse({ FakeAiResponse::chunk(u" \n\n"_s), "data: [DONE]\n\n" }) << qint64(0)
            << u"AI 没有给出步骤"_s;
        QTest::newRow("no head in time") << FakeAiResponse::hangBeforeHead() << AiHelper::defaultHeadTimeoutMs
                                         << u"AI 服务超时"_s;
        // The half line is dropped as incomplete. Nothing is left to keep, so this stall writes
        // nothing, unlike those in aStreamCutShortKeepsOnlyCompleteLines.
        QTest::newRow("only half a line, then a stall") << stallingAfter({ FakeAiResponse::chunk(u"🧍 站"_s) })
                                                        << AiStreamExchange::kIdleLimitMs << u"AI 服务超时"_s;
    }

    void aFailedBreakDownWritesNothing()
    {
        QFETCH(FakeAiResponse, response);
        QFETCH(qint64, silenceMs);
        QFETCH(QString, notice);
        RunnerFixture x;
        // Each response is tried twice, on a task with no list and on one with an empty list,
        // since a failure must not turn one into the other.
        for (const std::optional<SubtaskList> &before :
            { std::optional<SubtaskList>(), std::optional(SubtaskList()) }) {
            x.task->subtasks = before;
            x.ai.enqueue(response);
            // Created anew in each pass, so the count of one below covers this failure alone.
            const NoticeWatch notices;
            // The fake AI server lives through both passes, so its requests are counted from here.
            const qsizetype asked = x.ai.requests.size();
            QCoro::Task<> running = x.runner.run(7);
            QVERIFY(x.f.todos->isDecomposing());
            QTRY_COMPARE(x.ai.requests.size(), asked + 1);
            if (silenceMs > 0) {
                // The clock may move only when the silence has begun, that is after the first
                // piece has arrived. A response that hangs before its head never brings text, so
                // there the wait is skipped.
                QTRY_VERIFY(x.runner.buffer()->text().startsWith(u"🧍"_s) || response.hang);
                x.f.clock.advance(silenceMs);
            }
            QTRY_VERIFY(running.isReady());

            QVERIFY(!x.f.todos->isDecomposing());
            QCOMPARE(x.task->subtasks.has_value(), before.has_value()); // absent stays absent
            QVERIFY(x.task->subtasks.value_or(SubtaskList()).isEmpty());
            // Text that had already been shown is taken back as well.
            QCOMPARE(x.runner.buffer()->text(), QString());
            QCOMPARE(notices.shown().size(), 1);
            QCOMPARE(notices.shown().first().title, notice);
            QCOMPARE(notices.shown().first().kind, NoticeQueue::Kind::error);
        }
        // Pushes out anything still queued first; otherwise zero saves could just mean that one
        // had not been sent yet.
        QVERIFY(x.f.sendChanges());
        QCOMPARE(x.written, 0);
        QCOMPARE(x.saves(), 0);
    }

    // Half a step is not a step: a stream cut short keeps the lines it completed, and says it
    // failed.
    void aStreamCutShortKeepsOnlyCompleteLines_data()
    {
        QTest::addColumn<FakeAiResponse>("response");
        QTest::addColumn<qint64>("silenceMs");
        QTest::addColumn<bool>("timedOut");
        // One complete line, then a second that never gets its line break, split over both pieces.
        const QList<QByteArray> pieces { FakeAiResponse::chunk(u"🧍 站起来\n📖 打"_s),
            FakeAiResponse::chunk(u"开"_s) };
        QTest::newRow("stalled") << stallingAfter(pieces) << AiStreamExchange::kIdleLimitMs << true;
        // The body promised is longer than what comes before the server closes.
        FakeAiResponse cut = FakeAiResponse::sse(pieces, 0);
        cut.framing = FakeAiResponse::Framing::close;
        cut.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("100000")));
        // The closed connection ends the exchange by itself, so no time has to pass.
        QTest::newRow("connection cut") << cut << qint64(0) << false;
    }

    void aStreamCutShortKeepsOnlyCompleteLines()
    {
        QFETCH(FakeAiResponse, response);
        QFETCH(qint64, silenceMs);
        QFETCH(bool, timedOut);
        RunnerFixture x;
        x.ai.enqueue(response);
        const NoticeWatch notices;
        QCoro::Task<> running = x.runner.run(7);
        if (silenceMs > 0) {
            // Waits for the last piece, so that the whole idle limit still lies ahead when the
            // clock starts to move.
            QTRY_VERIFY(x.runner.buffer()->text().endsWith(u"打开"_s));
            // Pins the limit to the millisecond: one short of it the break-down still runs, and
            // the single step further down ends it. The short real wait lets a timeout that came
            // too early show itself.
            x.f.clock.advance(silenceMs - 1);
            QTest::qWait(50);
            QVERIFY(x.f.todos->isDecomposing());
            x.f.clock.advance(1);
        }
        QTRY_VERIFY(running.isReady());

        QVERIFY(!x.f.todos->isDecomposing());
        // The second line stood in the buffer as 📖 打开 but is left out of the steps.
        QCOMPARE(contents(x.task->subtasks), QStringList { u"🧍 站起来"_s });
        QTRY_COMPARE(x.saves(), 1);
        QCOMPARE(notices.shown().size(), 1);
        // The title is checked only for the stall; for the cut connection one notice is enough.
        if (timedOut)
            QCOMPARE(notices.shown().first().title, u"AI 服务超时"_s);
    }

    void cancelFreesTheRunnerAtOnce()
    {
        RunnerFixture x;
        const TodoPtr other = makeTodo(8, u"跑步"_s);
        x.f.todos->todosModel()->replaceAll({ x.task, other });
        x.ai.enqueue(stallingAfter({ FakeAiResponse::chunk(u"🧍 站起来\n"_s) }));
        const NoticeWatch notices;
        QCoro::Task<> running = x.runner.run(7);
        QCoro::Task<> waiting = x.runner.runBeforeFocus(8); // the one-tap start's turn
        // Once this text is in the buffer the answer is really streaming, and the second call is
        // already waiting for its turn.
        QTRY_COMPARE(x.runner.buffer()->text(), u"🧍 站起来\n"_s);

        x.runner.cancel();
        // Checked with no event loop in between: the store and the buffer must be free when
        // cancel() returns. The coroutines and the connection may finish a little later, which is
        // why the checks on them wait.
        QVERIFY(!x.f.todos->isDecomposing());
        QCOMPARE(x.runner.buffer()->text(), QString());
        QTRY_VERIFY(running.isReady());
        QTRY_VERIFY(waiting.isReady()); // the waiting turn ended too, without a request
        QTRY_COMPARE(x.ai.closedByClient, 1);
        // Still only the request for task 7; the waiting task 8 never sent its own.
        QCOMPARE(x.ai.requests.size(), 1);
        QVERIFY(!x.task->subtasks);
        QVERIFY(!other->subtasks);
        // A cancel is no failure, so it shows no notice.
        QVERIFY(notices.shown().isEmpty());

        // The next break-down starts at once and is saved as usual.
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"📂 打开文档"_s) }));
        QCoro::waitFor(x.runner.run(7));
        QCOMPARE(contents(x.task->subtasks), QStringList { u"📂 打开文档"_s });
        QTRY_COMPARE(x.saves(), 1);
        // One record in the whole test: the cancelled run left none behind.
        QCOMPARE(x.written, 1);
    }

    // The answer belongs to the account it was asked for: signing out ends it, and the next
    // account's break-downs are not kept waiting.
    void signingOutEndsTheBreakDown()
    {
        RunnerFixture x;
        x.f.signIn();
        x.ai.enqueue(stallingAfter({ FakeAiResponse::chunk(u"🧍 站起来\n"_s) }));
        QCoro::Task<> running = x.runner.run(7);
        // Signing out has to meet an answer that is already arriving, so the test waits for the
        // first text.
        QTRY_VERIFY(!x.runner.buffer()->text().isEmpty());

        // The test never calls cancel() itself; the sign-out alone has to end the break-down.
        QCoro::waitFor(x.f.auth->logout());
        QVERIFY(!x.f.todos->isDecomposing());
        QTRY_VERIFY(running.isReady());
        QTRY_COMPARE(x.ai.closedByClient, 1);

        x.f.backend.respond(u"POST"_s, u"/login"_s, 200, R"({"token":"tok2"})");
        QVERIFY(QCoro::waitFor(x.f.auth->login(u"bob"_s, u"pw"_s)));
        const TodoPtr bobs = makeTodo(7, u"跑步"_s); // another account's task of the same id
        // Sharing the id 7 makes a mix-up visible: an answer matched by id alone would land on
        // this task.
        x.f.todos->todosModel()->replaceAll({ bobs });
        QVERIFY(x.f.sendChanges());
        QCOMPARE(x.written, 0);
        QCOMPARE(x.saves(), 0);
        QVERIFY(!bobs->subtasks);

        // A fresh break-down for the new account must start straight away and be recorded and
        // saved once.
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"👟 穿鞋"_s) }));
        QCoro::waitFor(x.runner.run(7));
        QCOMPARE(contents(bobs->subtasks), QStringList { u"👟 穿鞋"_s });
        QTRY_COMPARE(x.saves(), 1);
        QCOMPARE(x.written, 1);
    }

    // Even when nobody cancels it, an answer that arrives for another account is dropped.
    void anAnswerForAnotherAccountIsDropped()
    {
        RunnerFixture x;
        // The delay holds the answer back until the account has been changed below.
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"🧍 站起来\n"_s) }, 100));
        QCoro::Task<> running = x.runner.run(7);
        // Changes the account on the outbox directly, without a sign-out, so nothing cancels the
        // run. The runner has to notice by itself that the account is no longer the one it asked
        // for.
        x.f.app->outbox->setAccount(AppStores::accountKey(u"bob"_s));
        QCoro::waitFor(running);
        QVERIFY(!x.f.todos->isDecomposing());
        QVERIFY(!x.task->subtasks);
        QCOMPARE(x.written, 0);
    }
};

QTEST_GUILESS_MAIN(TestDecompose)
#include "test_decompose.moc"
