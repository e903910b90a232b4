/*
 * Scripts the dialogue about a postponed task. buildPage() maps the page name to a question and
 * options whose actions switch page, start an AI request, open the breathing screen or enter focus
 * mode. The task picked or created is kept in m_selected, which later pages and both prompts read.
 * Work that waits runs in coroutines, which check that this object still exists before they touch
 * it again.
 */
#include "question_page_state.h"

#include "ai/ai_helper.h"
#include "controllers/todo_controller.h"
#include "navigation/navigator.h"
#include "notices/neo_snackbar.h"

using namespace Qt::StringLiterals;

namespace quendra {

QuestionPageState::QuestionPageState(QObject *parent)
    : QuestionPageState(nullptr, parent)
{ }

QuestionPageState::QuestionPageState(TodoController *store, QObject *parent)
    : BasePageState(parent)
{
    // The virtual buildPage() already resolves to this class here; called from the base
    // constructor, it would reach the base version.
    setPage(questionView.toString());
    setStore(store);
}

void QuestionPageState::attachStore(TodoController *store)
{
    if (store)
        connect(store->todosModel(), &TodoListModel::changed, this, &QuestionPageState::onTodosChanged);
    onTodosChanged();
}

// Also runs for a null store, which empties the list. The redraw retypes the first question when
// its count changes, while pages whose text stays the same keep their typing. m_selected is left
// alone.
void QuestionPageState::onTodosChanged()
{
    TodoList open;
    if (m_store) {
        for (const TodoPtr &todo : m_store->todos()) {
            if (!todo->isCompleted())
                open.append(todo);
        }
    }
    m_openTasks = open;
    Q_EMIT openTasksChanged();
    redraw();
}

QStringList QuestionPageState::openTaskNames() const
{
    QStringList names;
    for (const TodoPtr &todo : m_openTasks)
        names.append(todo->name.value_or(QString()));
    return names;
}

void QuestionPageState::setNewTaskName(const QString &name)
{
    if (m_newTaskName == name)
        return;
    m_newTaskName = name;
    Q_EMIT newTaskNameChanged();
}

// Read from the buffer each time, so a growing answer shows without a copy to keep in step.
QString QuestionPageState::planText() const
{
    return m_plan ? aiDisplayText(m_plan->text()) : QString();
}

QString QuestionPageState::selectedName() const
{
    return m_selected ? m_selected->name.value_or(QString()) : QString();
}

void QuestionPageState::selectTask(int row)
{
    // The selection page has no options of its own, so this is its way forward. Rows index
    // m_openTasks, the list that openTaskNames() is built from.
    if (optionsHidden() || pageName() != selectView || row < 0 || row >= m_openTasks.size())
        return;
    m_selected = m_openTasks.at(row);
    setPage(typeView.toString());
}

// Called on every redraw, so it must only read state. The actions run later, on a tap, and use the
// state of that moment. An unknown page name gives an empty page.
BasePageState::Page QuestionPageState::buildPage()
{
    const QString page = pageName();
    if (page == questionView) {
        return { u"你有 "_s + QString::number(m_openTasks.size()) + u" 个待办事项\n你拖延的任务在待办事项中吗？"_s,
            {
                { u"是的，在任务列表中"_s, [this] { setPage(selectView.toString()); } },
                { u"不，我拖延的事项不在列表中"_s, [this] { setPage(addTaskView.toString()); } },
                { u"不，我根本没拖延"_s,
                    [this] {
                        exitPage(u"很高兴你没有拖延的烦恼，随时保持专注，你会越来越优秀！😄"_s, u"好的，再见👋"_s);
                    } },
            } };
    }
    if (page == selectView)
        return { u"选择你在拖延的任务吧"_s, {} };
    if (page == addTaskView)
        return { u"输入你现在要做的任务吧"_s, { { u"确定"_s, [this] { createTask(); } } } };
    if (page == typeView) {
        return { u"你拖延的任务是\n"_s + selectedName() + u"\n你为什么会拖延这个任务呢？"_s,
            {
                { u"任务模糊，我不知道从何下手"_s, [this] { startPlan(); } },
                { u"任务太难，我感到焦虑"_s, [this] { startReframe(); } },
                { u"我需要休息，所以才拖延"_s,
                    [this] {
                        exitPage(u"劳逸结合才更好的能提高效率，现在先去休息吧"_s, u"好的，我调整好状态一定开始行动💪"_s);
                    } },
                { u"我不想做！"_s, [this] { setPage(lagView.toString()); } },
            } };
    }
    if (page == lagView)
        return { u"感受到阻力是很正常的，先进行深呼吸放松一下吧"_s,
            { { u"好的，我会进行深呼吸"_s, [this] { breathe(); } } } };
    if (page == lagView2) {
        return { u"不管怎样，先做两分钟的任务，只需两分钟"_s,
            { { u"好的,我承诺，我立刻开始行动，从两分钟开始"_s, [this] { enterFocus(); } } } };
    }
    if (page == hardTaskView) {
        return { selectedName() + u"\n这个任务真的像我想象的那么难吗？？"_s,
            { { u"帮我转念一下"_s, [this] { setPage(hardTaskView2.toString()); } } } };
    }
    if (page == hardTaskView2) {
        // The question is the answer received so far. If it is still empty, the typing only runs
        // its blink steps and pause, then reveals the button; the text follows through
        // onReframeGrew().
        return { m_reframe ? m_reframe->text() : QString(),
            { { u"好的，我会现在就开始行动，不会被情绪欺骗！🎉"_s, [this] { enterFocus(); } } } };
    }
    // Not typed, so no finish will reveal the button: runPlan() does that when the request ends.
    if (page == absoluteView)
        return { QString(), { { u"明白了，我立刻开始行动👌"_s, [this] { enterFocus(); } } }, false };
    return {};
}

QCoro::Task<> QuestionPageState::createTask()
{
    if (m_creating || !m_store)
        co_return;
    // The screen may close while the request is pending; the coroutine then resumes with this
    // object gone and must leave before using a member.
    const QPointer<QuestionPageState> self(this);
    // Only the name, as typed: the coach's tasks are not tagged.
    auto todo = std::make_shared<Todo>();
    todo->name = m_newTaskName;
    setCreating(true);
    auto request = m_store->createTodoAndReturn({ todo });
    const std::optional<TodoList> created = co_await request;
    if (!self)
        co_return;
    // Cleared before the result is checked, so a failed attempt can be repeated.
    setCreating(false);
    // Going on with some other task would talk about the wrong one: stay, keep the name, say so.
    if (!created || created->isEmpty()) {
        showNeoSnack(u"提示"_s, u"创建失败，请稍后重试"_s, true);
        co_return;
    }
    m_selected = created->last();
    setPage(typeView.toString());
}

void QuestionPageState::startPlan()
{
    if (m_plan)
        m_plan->deleteLater();
    auto *buffer = new TextBuffer(this);
    m_plan = buffer;
    connect(buffer, &TextBuffer::textChanged, this, &QuestionPageState::planTextChanged);
    // Sent by hand because planBuffer shares this signal and now points to a new, empty buffer.
    Q_EMIT planTextChanged();
    setPlanRunning(true);
    setPage(absoluteView.toString());
    // Started after setPage(): the coroutine runs at once, and if it ended without waiting, a
    // later setPage() would hide the options it had just revealed.
    runPlan(buffer, planPrompt(selectedName()));
}

// The prompt is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first wait.
QCoro::Task<> QuestionPageState::runPlan(TextBuffer *buffer, QString prompt)
{
    const QPointer<QuestionPageState> self(this);
    auto chat = AiHelper::ChatWithAI(buffer, std::move(prompt));
    co_await chat;
    if (!self)
        co_return;
    setPlanRunning(false);
    revealOptions();
}

// The request starts on the page before the one that shows the answer, so text can already gather
// while the first question is typed and read.
void QuestionPageState::startReframe()
{
    if (m_reframe)
        m_reframe->deleteLater();
    m_reframe = new TextBuffer(this);
    connect(m_reframe, &TextBuffer::textChanged, this, &QuestionPageState::onReframeGrew);
    setReframeRunning(true);
    setPage(hardTaskView.toString());
    runReframe(m_reframe, reframePrompt(selectedName()));
}

// Unlike runPlan(), this does not reveal the options, since both reframing pages are typed and
// their typing does it.
QCoro::Task<> QuestionPageState::runReframe(TextBuffer *buffer, QString prompt)
{
    const QPointer<QuestionPageState> self(this);
    auto chat = AiHelper::ChatWithAI(buffer, std::move(prompt));
    co_await chat;
    if (self)
        setReframeRunning(false);
}

// While typing runs nothing is done, because revealOptions() redraws at its end. If a settled "A"
// grows to "AB", the redraw types "AB" from the start, with the button still visible.
void QuestionPageState::onReframeGrew()
{
    // A growing answer is picked up each time its typing ends; text that arrives after the
    // typing has settled would otherwise never be shown.
    if (pageName() == hardTaskView2 && typing()->settled())
        redraw();
}

QCoro::Task<> QuestionPageState::breathe()
{
    // Stops a second tap from pushing another breathing screen while the first is awaited.
    if (m_breathing)
        co_return;
    m_breathing = true;
    const QPointer<QuestionPageState> self(this);
    auto breathing = Navigator::instance().pushAndWait(u"BreathingPage"_s);
    co_await breathing;
    if (!self)
        co_return;
    m_breathing = false;
    // The result of the wait is not looked at, so the dialogue goes on however the exercise ended.
    setPage(lagView2.toString());
}

void QuestionPageState::enterFocus()
{
    if (m_leaving || !m_selected || !m_store)
        return;
    // Never reset: a second tap must not give the reward twice.
    m_leaving = true;
    // A task without an id is passed on as -1, both to the store and to the focus screen.
    const qint64 id = m_selected->id.value_or(-1);
    m_store->setFocusTodo(id);
    m_store->smallReward();
    // This screen goes away with the replace: nothing of it is touched after.
    Navigator::instance().replace(u"FocusView"_s, { { u"todoId"_s, double(id) } });
}

void QuestionPageState::setCreating(bool creating)
{
    if (m_creating == creating)
        return;
    m_creating = creating;
    Q_EMIT creatingChanged();
}

void QuestionPageState::setPlanRunning(bool running)
{
    if (m_planRunning == running)
        return;
    m_planRunning = running;
    Q_EMIT planRunningChanged();
}

void QuestionPageState::setReframeRunning(bool running)
{
    if (m_reframeRunning == running)
        return;
    m_reframeRunning = running;
    Q_EMIT reframeRunningChanged();
}

// Removes each occurrence, also inside a sentence, and is case-sensitive. Line breaks stay: a
// fenced "# A" keeps the empty lines around it.
QString QuestionPageState::aiDisplayText(const QString &answer)
{
    QString text = answer;
    text.remove(u"```"_s);
    text.remove(u"markdown"_s);
    return text;
}

QString QuestionPageState::planPrompt(const QString &taskName)
{
    return u"我拖延的任务是 "_s + taskName
        + u"\n 很模糊我不知道如何启动。\n"
          u"      - 请你先告诉我最开始第一步该怎么做\n"
          u"      - 让后把刚刚的第一步拆解为许多小步骤，一行一个\n"
          u"      - 最后，请告诉我，我该如何开始第一步。\n"
          u"      - 最后的最后，鼓励我开始行动，行动后任务才能逐渐清晰。\n"
          u"      - 回复请简洁，最大限度避免废话。markdwon格式回复\n"
          u"      "_s;
}

// The task name appears twice: once to open, and again after the worked example, so that the
// prompt ends on the real task and not on the sample one.
QString QuestionPageState::reframePrompt(const QString &taskName)
{
    return u"我拖延的任务是 "_s + taskName
        + u"\n 我觉得这个任务很难\n"
          u"  请你帮我转变观念，假如我发给你的任务是\n"
          u"  我要学习数学\n"
          u"  然后你回复如下内容\n"
          u"\n"
          u"  不，实际上这个任务非常简单。我只需要\n"
          u"\n"
          u"  打开书\n"
          u"  开始阅读\n"
          u"  做一些笔记，\n"
          u"  然后合上书。\n"
          u"\n"
          u"  不要被大脑和情绪欺骗。专注行动本身。\n"
          u"\n"
          u"  ---\n"
          u"  回复请简洁，最大限度避免废话。\n"
          u"  请开始帮我转变观念,我的任务是\n"
          u"  "_s
        + taskName + u"\n        "_s;
}

} // namespace quendra
