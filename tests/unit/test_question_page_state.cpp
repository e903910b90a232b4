/*
 * Walks the coach's question pages from the first question to a started focus, against a fake
 * backend and a fake AI server. Two kinds of time are in play: typing, blinking and the pause
 * before the options follow the fake clock and move only when a test advances it, while requests
 * and answers need the real event loop, hence the QTRY macros and qWait. CoachFixture sets up
 * store, tasks and coach; take() and toReasons() bring a test to the page it is about. The first
 * test covers TypingTimeline alone.
 */
#include "ai_test_support.h"
#include "fake_ai_server.h"
#include "features/coach/question_page_state.h"
#include "store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

namespace {

// A task counts as completed through its completeTime; open tasks leave it unset.
TodoPtr task(qint64 id, const QString &name, bool completed = false)
{
    auto t = std::make_shared<Todo>();
    t->id = id;
    t->name = name;
    if (completed)
        t->completeTime = DateTime::parse(u"2024-05-01T08:00:00"_s);
    return t;
}

/// The coach on a store with three open and two completed tasks, the AI at a fake server.
struct CoachFixture
{
    // Members are destroyed in reverse order: the coach goes first, then the store it works on,
    // and the AI server last.
    FakeAiServer ai;
    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<QuestionPageState> coach;

    explicit CoachFixture(bool configureAi = true)
    {
        // The queue is a singleton, so notices left by an earlier test would otherwise still be in
        // it.
        NoticeQueue::instance().clear();
        if (configureAi) {
            configureAiProviders(ai); // before the fixture, which sets the backend
        } else {
            // The settings are shared by the whole process, so the keys are blanked in a copy that
            // is written back, and the AI configuration is then reloaded to take up the change.
            InstallationSettings s = GlobalConfig::instance().settings();
            s.minimaxKey = s.arkKey = s.dashscopeKey = QString();
            GlobalConfig::instance().setSettings(s);
            AiHelper::reloadApiConfigs();
        }
        f = std::make_unique<StoreFixture>();
        f->backend.respond(u"POST"_s, u"/FocusItem/setfocus"_s, 200);
        f->backend.respond(u"POST"_s, u"/Reward/points"_s, 200, "1300");
        // Completed tasks sit between the open ones, so a position among the open tasks differs
        // from the one in the full list: open index 1 is the task with id 3, not id 2.
        f->todos->todosModel()->replaceAll({ task(1, u"📚 写论文"_s), task(2, u"done"_s, true), task(3, u"跑步"_s),
            task(4, u"done too"_s, true), task(5, u"读书"_s) });
        // Built last, so that its first question already counts the tasks put in above.
        coach = std::make_unique<QuestionPageState>(f->todos);
    }

    /// Runs the clock until the page's options show (at most a minute).
    void reveal()
    {
        // Steps of 100 ms, at most 600 of them, and it stops as soon as the options show.
        // Advancing a whole minute at once would run the clock far past that moment.
        for (int i = 0; i < 600 && coach->optionsHidden(); ++i)
            f->clock.advance(100);
        QVERIFY(!coach->optionsHidden());
    }
    /// Reveals the options and takes the one labelled label.
    void take(const QString &label)
    {
        reveal();
        // Looks the option up by its text, so tests don't depend on the order of options; a label
        // that is not on the page gives -1 and fails with its name.
        const int index = int(coach->optionLabels().indexOf(label));
        QVERIFY2(index >= 0, qPrintable(label));
        coach->choose(index);
    }
    /// From the first question to the reasons, about the first open task.
    void toReasons()
    {
        take(u"是的，在任务列表中"_s);
        reveal();
        // Index 0 is the task with id 1, whose name and id the later checks expect.
        coach->selectTask(0);
        QCOMPARE(coach->pageName(), QuestionPageState::typeView.toString());
    }

    // Counts exact matches of method and path; each comparison adds 0 or 1.
    int requests(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const FakeBackend::Request &r : f->backend.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Keeps overwriting the body, so the latest matching request wins; with no match the result is
    // empty.
    QByteArray lastBody(const QString &method, const QString &path) const
    {
        QByteArray body;
        for (const FakeBackend::Request &r : f->backend.requests()) {
            if (r.method == method && r.path == path)
                body = r.body;
        }
        return body;
    }
};

} // namespace

class TestQuestionPageState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingShowsOneGraphemeAStepThenBlinksAndFinishes()
    {
        ScopedFakeClock clock(*DateTime::parse(u"2024-05-01T09:00:00"_s));
        TypingTimeline typing;
        QSignalSpy finished(&typing, &TypingTimeline::finished);
        // Three graphemes, the last a four-code-point emoji sequence.
        const QString text = u"a\n🧍‍♂️"_s;
        typing.show(text);
        const struct
        {
            qint64 atMs;
            QString shown;
            bool cursor;
            bool running;
        } steps[] = {
            { 0, QString(), false, true }, { 100, u"a"_s, true, true }, { 200, u"a\n"_s, true, true },
            { 300, text, true, true }, { 400, text, false, true }, // blinking: off on odd steps past the end
            { 500, text, true, true }, { 1000, text, false, true },
            { 1100, text, false, false }, // 3 + 8 steps: typed, no cursor
        };
        qint64 now = 0;
        for (const auto &step : steps) {
            // The table holds times since the start, while the clock takes a difference: from 500
            // to 1000 it advances by 500.
            clock.advance(step.atMs - now);
            now = step.atMs;
            QCOMPARE(typing.shownText(), step.shown);
            QCOMPARE(typing.cursorVisible(), step.cursor);
            QCOMPARE(typing.running(), step.running);
        }
        // The end is announced one second after the last step, at 1100 + 1000 = 2100 ms, and not a
        // millisecond earlier.
        clock.advance(999);
        QCOMPARE(finished.size(), 0);
        clock.advance(1);
        QCOMPARE(finished.size(), 1);

        // The same text keeps the finished animation; another starts over.
        typing.show(text);
        QVERIFY(typing.settled());
        typing.show(u"bc"_s);
        QCOMPARE(typing.shownText(), QString());
        clock.advance(100);
        QCOMPARE(typing.shownText(), u"b"_s);
        // ... and the same text again mid-way keeps typing where it is.
        typing.show(u"bc"_s);
        QCOMPARE(typing.shownText(), u"b"_s);
        // More than enough for "bc", which needs 2 + 8 steps and the one-second pause, 2000 ms in
        // all. The count of two also shows that repeating a text announced no extra end.
        clock.advance(60'000);
        QCOMPARE(finished.size(), 2);
    }

    void optionsStayHiddenUntilTheQuestionIsTypedAndASecondHasPassed()
    {
        CoachFixture x;
        QuestionPageState &coach = *x.coach;
        QCOMPARE(coach.pageName(), QuestionPageState::questionView.toString());
        // Three open tasks of five; both lines.
        QCOMPARE(coach.questionText(), u"你有 3 个待办事项\n你拖延的任务在待办事项中吗？"_s);
        QCOMPARE(coach.optionLabels(),
            QStringList({ u"是的，在任务列表中"_s, u"不，我拖延的事项不在列表中"_s, u"不，我根本没拖延"_s }));

        // 25 characters, 8 blinks, one second: 4.3 s.
        x.f->clock.advance(4299);
        QVERIFY(coach.optionsHidden());
        // A tap on a hidden option must do nothing, so the page stays the same.
        coach.choose(0);
        QCOMPARE(coach.pageName(), QuestionPageState::questionView.toString());
        x.f->clock.advance(1);
        QVERIFY(!coach.optionsHidden());

        // A new page hides them again; its list of tasks ignores taps as well.
        coach.choose(0);
        QCOMPARE(coach.pageName(), QuestionPageState::selectView.toString());
        QVERIFY(coach.optionsHidden());
        QCOMPARE(coach.openTaskNames(), QStringList({ u"📚 写论文"_s, u"跑步"_s, u"读书"_s }));
        coach.selectTask(1);
        QCOMPARE(coach.pageName(), QuestionPageState::selectView.toString());
        QVERIFY(!coach.selected());
        x.reveal();
        coach.selectTask(1);
        QCOMPARE(coach.pageName(), QuestionPageState::typeView.toString());
        QCOMPARE(coach.questionText(), u"你拖延的任务是\n跑步\n你为什么会拖延这个任务呢？"_s);
    }

    void theFirstQuestionFollowsTheTaskList()
    {
        CoachFixture x;
        // Fifteen steps in, the first question is only partly typed when the list changes under
        // it.
        x.f->clock.advance(1500);
        x.f->todos->todosModel()->append({ task(9, u"新任务"_s) });
        QCOMPARE(x.coach->questionText(), u"你有 4 个待办事项\n你拖延的任务在待办事项中吗？"_s);
        // A different question is typed from its start.
        QCOMPARE(x.coach->typing()->shownText(), QString());
    }

    void aNewTaskIsCreatedWithTheNameExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks kept") << u"  写周报 "_s;
    }

    void aNewTaskIsCreatedWithTheNameExactlyAsTyped()
    {
        QFETCH(QString, name);
        CoachFixture x;
        // The backend's answer gives the new task its id, 42, which the selected task must carry
        // at the end.
        QJsonArray created { QJsonObject { { u"id"_s, 42 }, { u"name"_s, name } } };
        x.f->backend.respond(
            u"POST"_s, u"/FocusItem/list"_s, 200, QJsonDocument(created).toJson(QJsonDocument::Compact));
        x.take(u"不，我拖延的事项不在列表中"_s);
        QCOMPARE(x.coach->pageName(), QuestionPageState::addTaskView.toString());
        QCOMPARE(x.coach->questionText(), u"输入你现在要做的任务吧"_s);
        x.coach->setNewTaskName(name);
        x.take(u"确定"_s);
        x.coach->choose(0); // a second tap while it is created adds nothing
        QTRY_COMPARE(x.coach->pageName(), QuestionPageState::typeView.toString());

        // Pushes out whatever is still waiting to be sent, so the count below would include a
        // second creation from the double tap.
        QVERIFY(x.f->sendChanges());
        QCOMPARE(x.requests(u"POST"_s, u"/FocusItem/list"_s), 1);
        const QJsonArray sent = QJsonDocument::fromJson(x.lastBody(u"POST"_s, u"/FocusItem/list"_s)).array();
        QCOMPARE(sent.size(), 1);
        const QJsonObject sentTask = sent.first().toObject();
        // The fallback "absent" separates a missing name from an empty one; without it the "empty"
        // row would pass even if no name were sent.
        QCOMPARE(sentTask.value(u"name"_s).toString(u"absent"_s), name);
        // Either null or left out will do: the coach must not make up values for these fields.
        for (const QString &field : { u"level"_s, u"color"_s, u"index"_s, u"status"_s, u"createTime"_s })
            QVERIFY2(sentTask.value(field).isNull() || sentTask.value(field).isUndefined(), qPrintable(field));
        QVERIFY(x.ai.requests.isEmpty()); // not tagged
        QVERIFY(x.coach->selected());
        QCOMPARE(x.coach->selected()->id.value_or(-1), qint64(42));
        QCOMPARE(x.coach->questionText(), u"你拖延的任务是\n"_s + name + u"\n你为什么会拖延这个任务呢？"_s);
    }

    void aTaskThatCannotBeKeptStaysWithTheTypedName()
    {
        CoachFixture x;
        const NoticeWatch notices;
        x.f->app->outbox->setAccount({}); // nobody to keep it for
        x.take(u"不，我拖延的事项不在列表中"_s);
        x.coach->setNewTaskName(u"写周报"_s);
        x.take(u"确定"_s);
        QTRY_VERIFY(!x.coach->creating());
        // Another task of the list would be talked about as if it were this one.
        QCOMPARE(x.coach->pageName(), QuestionPageState::addTaskView.toString());
        QVERIFY(!x.coach->selected());
        QCOMPARE(x.coach->newTaskName(), u"写周报"_s);
        // The options are back, so the user can try again with the name still in place.
        QVERIFY(!x.coach->optionsHidden());
        QCOMPARE(notices.shown().size(), 1);
        QCOMPARE(notices.shown().first().title, u"提示"_s);
        QCOMPARE(notices.shown().first().message, u"创建失败，请稍后重试"_s);
    }

    void theHardTaskPathSendsOneReframingAndTypesItAsItGrows()
    {
        CoachFixture x;
        // The failed request ends without any text, so the buffer stays empty and the test alone
        // decides when text is added.
        x.ai.enqueue(FakeAiResponse::raw(500, "application/json", "{}")); // silent; the test writes the answer
        x.toReasons();
        x.take(u"任务太难，我感到焦虑"_s);
        QCOMPARE(x.coach->pageName(), QuestionPageState::hardTaskView.toString());
        QCOMPARE(x.coach->questionText(), u"📚 写论文\n这个任务真的像我想象的那么难吗？？"_s);
        QVERIFY(x.coach->reframeRunning());
        // The request goes out on entering this page, one page before its answer is shown.
        QTRY_COMPARE(x.ai.requests.size(), 1);
        QTRY_VERIFY(!x.coach->reframeRunning());
        QCOMPARE(x.ai.requests.first().json()[u"messages"_s][0][u"content"_s].toString(),
            u"我拖延的任务是 📚 写论文\n 我觉得这个任务很难\n  请你帮我转变观念，假如我发给你的任务是\n  我要学习数学\n"
            u"  然后你回复如下内容\n\n  不，实际上这个任务非常简单。我只需要\n\n  打开书\n  开始阅读\n  做一些笔记，\n"
            u"  然后合上书。\n\n  不要被大脑和情绪欺骗。专注行动本身。\n\n  ---\n  回复请简洁，最大限度避免废话。\n"
            u"  请开始帮我转变观念,我的任务是\n  📚 写论文\n        "_s);

        // Redraws of every kind.
        x.f->todos->todosModel()->notifyChanged();
        x.take(u"帮我转念一下"_s);
        QCOMPARE(x.coach->pageName(), QuestionPageState::hardTaskView2.toString());
        x.f->todos->todosModel()->notifyChanged();

        // Nothing arrived yet: nothing is typed, the option shows after the blinks and the pause.
        TextBuffer *answer = x.coach->reframeBuffer();
        QVERIFY(answer);
        QCOMPARE(x.coach->questionText(), QString());
        // An empty text still gets its 8 blink steps and the pause: 800 + 1000 = 1800 ms.
        x.f->clock.advance(1799);
        QVERIFY(x.coach->optionsHidden());
        x.f->clock.advance(1);
        QVERIFY(!x.coach->optionsHidden());

        // Text after the typing settled is typed; text arriving during the typing is taken up,
        // whole and from the start, when that typing ends.
        answer->append(u"不，这很简单。"_s);
        QCOMPARE(x.coach->questionText(), u"不，这很简单。"_s);
        // Five steps of 100 ms type five of the seven characters.
        x.f->clock.advance(500);
        QCOMPARE(x.coach->typing()->shownText(), u"不，这很简"_s);
        answer->append(u"打开文档。"_s);
        QCOMPARE(x.coach->questionText(), u"不，这很简单。"_s);
        // The first text needs 7 + 8 steps, of which 500 ms have passed: 1000 ms remain, then the
        // one-second pause. At that moment the longer text replaces it and typing restarts from
        // nothing.
        x.f->clock.advance(1000 + 1000);
        QCOMPARE(x.coach->questionText(), u"不，这很简单。打开文档。"_s);
        QCOMPARE(x.coach->typing()->shownText(), QString());
        // Options once shown stay shown, although the page is typing again.
        QVERIFY(!x.coach->optionsHidden());
        QSignalSpy finished(x.coach->typing(), &TypingTimeline::finished);
        // The full text has 12 characters and ends after 1200 + 800 + 1000 = 3000 ms; the rest of
        // the time would expose a restart on unchanged text.
        x.f->clock.advance(30'000);
        QCOMPARE(finished.size(), 1); // the text no longer changes: it stays
        QCOMPARE(x.coach->typing()->shownText(), u"不，这很简单。打开文档。"_s);

        // Real time, in which a second request would have reached the server.
        QTest::qWait(100);
        QCOMPARE(x.ai.requests.size(), 1);
    }

    void thePlanShowsItsAnswerCleanedAndItsOptionOnceTheRequestEnded()
    {
        CoachFixture x;
        // The code fence opens in the first chunk and closes in the second, so cleaning has to
        // cope with a half-received answer as well as with the whole one.
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"```markdown\n# 第一步\n"_s),
                                             FakeAiResponse::chunk(u"- 打开文档\n```"_s), "data: [DONE]\n\n" },
            150));
        x.toReasons();
        x.take(u"任务模糊，我不知道从何下手"_s);
        QCOMPARE(x.coach->pageName(), QuestionPageState::absoluteView.toString());
        QVERIFY(x.coach->planRunning());
        QCOMPARE(x.coach->optionLabels(), QStringList { u"明白了，我立刻开始行动👌"_s });
        // No question is typed here, so no clock reveals the option.
        x.f->clock.advance(10'000);
        QVERIFY(x.coach->optionsHidden());
        // The option is still hidden, so this tap must not start a focus.
        x.coach->choose(0);
        QCOMPARE(x.requests(u"POST"_s, u"/FocusItem/setfocus"_s), 0);

        // The first part is readable while the request is still running; only the option has to
        // wait for the end.
        QTRY_VERIFY(x.coach->planText().contains(u"# 第一步"_s));
        QVERIFY(x.coach->optionsHidden());
        QTRY_VERIFY(!x.coach->planRunning());
        QVERIFY(!x.coach->optionsHidden());
        // Only the fence markers are removed; the line breaks next to them remain, hence the one
        // at the start and the one at the end.
        QCOMPARE(x.coach->planText(), u"\n# 第一步\n- 打开文档\n"_s);
        QCOMPARE(x.ai.requests.size(), 1);
        QCOMPARE(x.ai.requests.first().json()[u"messages"_s][0][u"content"_s].toString(),
            u"我拖延的任务是 📚 写论文\n 很模糊我不知道如何启动。\n      - 请你先告诉我最开始第一步该怎么做\n"
            u"      - 让后把刚刚的第一步拆解为许多小步骤，一行一个\n      - 最后，请告诉我，我该如何开始第一步。\n"
            u"      - 最后的最后，鼓励我开始行动，行动后任务才能逐渐清晰。\n"
            u"      - 回复请简洁，最大限度避免废话。markdwon格式回复\n      "_s);
    }

    void withoutAnAiThePlanPageStillLeadsOn()
    {
        CoachFixture x(false);
        const NoticeWatch notices;
        x.toReasons();
        x.take(u"任务模糊，我不知道从何下手"_s);
        // The exchange ends at once with its notice; the option shows over the empty answer.
        QCOMPARE(x.coach->pageName(), QuestionPageState::absoluteView.toString());
        // Checked without waiting: with no keys set, the exchange must be over by the time take()
        // returns.
        QVERIFY(!x.coach->planRunning());
        QVERIFY(!x.coach->optionsHidden());
        QCOMPARE(x.coach->planText(), QString());
        QCOMPARE(notices.shown().size(), 1);
        QCOMPARE(notices.shown().first().title, u"AI 暂不可用"_s);
    }

    void leavingWhileItsRequestsRunIsSafe()
    {
        CoachFixture x;
        const NoticeWatch notices;
        x.ai.enqueue(FakeAiResponse::sse(
            { FakeAiResponse::chunk(u"第一步"_s), FakeAiResponse::chunk(u"打开文档"_s), "data: [DONE]\n\n" }, 150));
        x.toReasons();
        x.take(u"任务模糊，我不知道从何下手"_s);
        // Matches only between the two chunks, so the coach is destroyed while the answer is still
        // arriving.
        QTRY_COMPARE(x.coach->planText(), u"第一步"_s);
        x.coach.reset(); // the screen closes; the rest of the answer has nowhere to go
        // Real time for the rest of the answer to come in with no coach to receive it.
        QTest::qWait(400);

        // A task created after the screen closed is still saved.
        x.f->backend.respond(u"POST"_s, u"/FocusItem/list"_s, 200, R"([{"id":42,"name":"写周报"}])", 200);
        x.coach = std::make_unique<QuestionPageState>(x.f->todos);
        x.take(u"不，我拖延的事项不在列表中"_s);
        x.coach->setNewTaskName(u"写周报"_s);
        x.take(u"确定"_s); // recorded at once, before the screen closes
        x.coach.reset();
        // The five tasks of the fixture and the new one, which outlives the coach that created it.
        QTRY_COMPARE(x.f->todos->todos().size(), 6);
        QCOMPARE(x.requests(u"POST"_s, u"/FocusItem/setfocus"_s), 0);
        // Neither the abandoned answer nor the closed screen may show the user a message.
        QVERIFY(notices.shown().isEmpty());
    }

    // Each row lists the options to take in order, and the page that must be showing before the
    // last of them starts the focus.
    void eachFocusPathStartsOneFocusAndOneReward_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("page");
        QTest::newRow("two-minute promise") << QStringList { u"我不想做！"_s, u"好的，我会进行深呼吸"_s,
            u"好的,我承诺，我立刻开始行动，从两分钟开始"_s }
                                            << QuestionPageState::lagView2.toString();
        QTest::newRow("reframing") << QStringList { u"任务太难，我感到焦虑"_s, u"帮我转念一下"_s,
            u"好的，我会现在就开始行动，不会被情绪欺骗！🎉"_s }
                                   << QuestionPageState::hardTaskView2.toString();
        QTest::newRow("plan") << QStringList { u"任务模糊，我不知道从何下手"_s, u"明白了，我立刻开始行动👌"_s }
                              << QuestionPageState::absoluteView.toString();
    }

    void eachFocusPathStartsOneFocusAndOneReward()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, page);
        CoachFixture x;
        // Used by the rows that ask the AI; the two-minute promise takes neither of those paths.
        x.ai.enqueue(FakeAiResponse::sse({ FakeAiResponse::chunk(u"好"_s), "data: [DONE]\n\n" }));
        x.toReasons();
        // No window here: the breathing exercise cannot open and the coach goes straight on.
        for (const QString &label : labels.mid(0, labels.size() - 1))
            x.take(label);
        QCOMPARE(x.coach->pageName(), page);
        // The plan's option waits for its request, not for the clock.
        QTRY_VERIFY(!x.coach->planRunning());
        x.take(labels.last());
        // A second tap right after the first must not start another focus or pay another reward.
        x.coach->choose(0);
        // The reward is awaited first; the focus request must have been made by then and is
        // compared without waiting.
        QTRY_COMPARE(x.requests(u"POST"_s, u"/Reward/points"_s), 1);
        QCOMPARE(x.requests(u"POST"_s, u"/FocusItem/setfocus"_s), 1);
        // The body is the bare id of the first open task, the one picked in toReasons().
        QCOMPARE(x.lastBody(u"POST"_s, u"/FocusItem/setfocus"_s), QByteArray("1"));
        // The amount varies, so only its range is checked; a body that is not a number converts to
        // 0 and fails.
        const qint64 amount = x.lastBody(u"POST"_s, u"/Reward/points"_s).toLongLong();
        QVERIFY2(amount >= 1 && amount <= 1000, QByteArray::number(amount).constData());
        QCOMPARE(x.f->todos->focusTodoId(), qint64(1));
        // A short real wait, so that a second reward sent late would still be counted.
        QTest::qWait(50);
        QCOMPARE(x.requests(u"POST"_s, u"/Reward/points"_s), 1);
    }
};

QTEST_GUILESS_MAIN(TestQuestionPageState)
#include "test_question_page_state.moc"
