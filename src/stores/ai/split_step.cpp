/*
 * Builds the prompt for cutting one stuck step into smaller ones, and puts the answer in that
 * step's place. Steps form a tree through their own subtasks, so finding and replacing both
 * recurse into nested lists. A caller first uses findStep() to get the live object, because
 * replaceStep() matches by pointer alone.
 */
#include "split_step.h"

#include "decompose.h"
#include "global_config.h"
#include "log.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// clang-format off
const QString kAsk =
    u"现在用户已经开始做这个任务，却卡在了其中一个步骤上，觉得这一步还是太大。\n"
    u"请只把这一个步骤拆成2到5个更小的步骤，按先后顺序排列，每一步都比原来的步骤更容易开始。\n"
    u"\n"
    u"例如用户卡在：\n"
    u"🧹 立即去拿扫把\n"
    u"\n"
    u"你的回复：\n"
    u"🧍 站起来\n"
    u"🚶 走到放扫把的地方\n"
    u"✋ 握住扫把\n"
    u"\n"
    u"\n"
    u"- 下面是用户的输入，请只拆解卡住的这一步：\n"
    u"- 这是任务标题\n"_s;
// clang-format on

template <typename Match> SubtaskPtr findIn(const std::optional<SubtaskList> &steps, const Match &match)
{
    if (!steps)
        return nullptr;
    for (const SubtaskPtr &s : *steps) {
        if (!s)
            continue;
        // A step is tested before its own subtasks, so the first match from the top in depth-first
        // order wins.
        if (match(s))
            return s;
        if (SubtaskPtr inner = findIn(s->subtasks, match))
            return inner;
    }
    return nullptr;
}

} // namespace

QString splitStepPrompt(const Todo &todo, const QString &step, const std::optional<User> &user)
{
    const QString content = todo.content.value_or(QString());
    QString context = content.isEmpty() ? QString() : u"这是任务内容\n"_s + content + u'\n';
    if (user && user->description)
        context += u"这是用户的自我描述\n"_s + *user->description + u" \n"_s;
    return decomposeRules() + kAsk + todo.name.value_or(QString()) + u"\n\n"_s + context + u"- 这是卡住的步骤\n"_s
        + step + u'\n';
}

QString getSplitStepPrompt(const Todo &todo, const QString &step)
{
    const QString prompt = splitStepPrompt(todo, step, GlobalConfig::instance().currentUser());
    logLine(prompt);
    return prompt;
}

SubtaskPtr findStep(const std::optional<SubtaskList> &steps, const SubtaskPtr &step)
{
    if (!step)
        return nullptr;
    // A fetch may have replaced every object of the record while the answer streamed.
    if (SubtaskPtr same = findIn(steps, [&step](const SubtaskPtr &s) { return s == step; }))
        return same;
    if (step->id) {
        if (SubtaskPtr byId = findIn(steps, [&step](const SubtaskPtr &s) { return s->id == step->id; }))
            return byId;
    }
    // Last resort by text: struck steps are skipped, and of two open steps with equal text the
    // first is taken.
    return findIn(steps, [&step](const SubtaskPtr &s) { return !s->isComplete && s->content == step->content; });
}

bool replaceStep(SubtaskList &steps, const SubtaskPtr &step, const SubtaskList &fresh)
{
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const SubtaskPtr &s = steps.at(i);
        if (s == step) {
            // Substeps of the replaced step move to the last fresh one; with an empty fresh list
            // they would go away with the step.
            if (s->subtasks && !s->subtasks->isEmpty() && !fresh.isEmpty())
                fresh.last()->subtasks = s->subtasks;
            // Replacing B in [A, B, C] with [x, y] removes index 1, then inserts at 1 and 2,
            // giving [A, x, y, C].
            steps.removeAt(i);
            for (qsizetype k = 0; k < fresh.size(); ++k)
                steps.insert(i + k, fresh.at(k));
            return true;
        }
        if (s && s->subtasks && replaceStep(*s->subtasks, step, fresh))
            return true;
    }
    return false;
}

} // namespace quendra
