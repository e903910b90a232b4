/*
 * Builds the Chinese prompt that asks for a task's first small steps, streams the answer into a
 * text buffer and turns its lines into subtasks. The prompt is joined from fixed rules, an
 * example, the task and the user's self-description, while the parsing relies on the rules asking
 * for one step per line. streamDecomposition() ties these together and reports how the stream
 * ended beside the steps it kept.
 */
#include "decompose.h"

#include "ai_failure.h"
#include "ai_helper.h"
#include "global_config.h"
#include "log.h"
#include "text_buffer.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// clang-format off
const QString kRules =
    u"你是一个任务启动助手，为ADHD用户建立一个无压力的任务启动流程。\n"
    u"你需要帮助用户把一个大的任务拆解成一个两分钟内可以完成的启动任务列表，帮助用户克服开始的困难，成功开始任务。\n"
    u"\n"
    u"我将强调规则\n"
    u"- 回复不要有任何标点和标题，直接回复任务内容。\n"
    u"- 拆解原则是最小化，比如读书就是看一行字，写作就是写一个词，打扫房间就是拿起扫把。目标是让用户在两分钟内完成这个启动任务\n"
    u"- 任务之间用换行符分割\n"
    u"- 每个子任务有一个与其内容的emoji\n"
    u"- 不要回复标点和序号，这会导致我解析失败。\n"
    u"- 除了分解结果，不要有任何多余回复，任何！！！\n"
    u"- 任务难度越高，请分解的步骤越细，越简单，越容易上手，越有利于用户开始任务。\n"
    u"- 对于意义不明的任务，直接把它当成一个任务，不要质疑它的合理性，直接给出一个两分钟内可以完成的启动任务列表。\n"
    u"\n"_s;

// The first emoji is a standing person, ZWJ, male sign, presentation selector.
const QString kExample =
    u"\n"
    u"\n"
    u"例如用户输入：\n"
    u"打扫房间\n"
    u"\n"
    u"你的回复：\n"
    u"🧍\u200D♂\uFE0F 站起来！\n"
    u"🧹 立即去拿扫把\n"
    u"👁\uFE0F 打扫第一个看到的地方\n"
    u"♻\uFE0F 继续打扫和整理剩余的地方\n"
    u"👍 房间变干净了\n"
    u"\n"
    u"\n"
    u"- 下面是用户的输入，请根据用户的输入进行拆解：\n"
    u"- 这是任务标题\n"_s;
// clang-format on

/// The standard rules stay exactly as they are; the other choices add one rule at their end.
QString rulesFor(AppSettings::DecomposeGranularity granularity)
{
    switch (granularity) {
    case AppSettings::DecomposeGranularity::coarse:
        // The rules end in a blank line; dropping one newline lets the extra rule join the list
        // directly, and its own text restores the blank line.
        return kRules.chopped(1) + u"- 这次拆得粗一些，只分成3到4个步骤。\n\n"_s;
    case AppSettings::DecomposeGranularity::fine:
        return kRules.chopped(1) + u"- 这次拆得更细，每个步骤都要在一分钟内可以完成。\n\n"_s;
    case AppSettings::DecomposeGranularity::standard:
        break;
    }
    return kRules;
}

} // namespace

QString decomposeRules()
{
    return kRules;
}

QString decomposePrompt(
    const Todo &todo, const std::optional<User> &user, AppSettings::DecomposeGranularity granularity)
{
    const QString content = todo.content.value_or(QString());
    const QString contentBlock = content.isEmpty() ? QString() : u"这是任务内容\n"_s + content + u'\n';
    std::optional<QString> descriptionBlock;
    if (user && user->description)
        descriptionBlock = u"这是用户的自我描述\n"_s + *user->description + u" \n"_s;

    // With a self-description, notes and description go both before the example and after the
    // title; without one, the notes appear only after the title.
    const QString upper = descriptionBlock ? contentBlock + *descriptionBlock : QString();
    const QString lower = descriptionBlock ? upper : contentBlock;
    return rulesFor(granularity) + upper + kExample + todo.name.value_or(QString()) + u"\n\n"_s + lower + u'\n'
        + QString(12, u' ');
}

QString getDecomposePrompt(const Todo &todo)
{
    const QString prompt
        = decomposePrompt(todo, GlobalConfig::instance().currentUser(), AppSettings::instance().decomposeGranularity());
    logLine(prompt);
    return prompt;
}

SubtaskList subtasksFromAnswer(const QString &answer)
{
    SubtaskList steps;
    for (const QString &line : answer.split(u'\n')) {
        const QString content = line.trimmed();
        if (!content.isEmpty())
            steps.append(Subtask::make(content));
    }
    return steps;
}

QString completeLines(const QString &answer)
{
    // For "a\nb" this keeps "a\n"; without a line break lastIndexOf() gives -1, so left(0) yields
    // an empty string.
    return answer.left(answer.lastIndexOf(u'\n') + 1);
}

QCoro::Task<Decomposition> streamDecomposition(TodoPtr todo, TextBuffer *buffer, AiCancelTokenPtr cancel)
{
    QPointer<TextBuffer> target(buffer);
    if (target)
        target->clear();
    auto streaming = AiHelper::streamChat(buffer, getDecomposePrompt(*todo), cancel, AiHelper::Refusal::failure);
    Decomposition result { co_await streaming, {} };
    // The buffer may be destroyed during the wait, and a cancelled run may share it with a newer
    // one, so neither case reads the text.
    if (result.outcome == AiHelper::StreamOutcome::cancelled || !target)
        co_return result;
    const bool whole = result.outcome == AiHelper::StreamOutcome::answered;
    // An answered stream may end without a line break, so its last line counts too; any other
    // outcome trusts only finished lines.
    result.steps = subtasksFromAnswer(whole ? target->text() : completeLines(target->text()));
    if (whole && result.steps.isEmpty()) {
        result.outcome = AiHelper::StreamOutcome::failed;
        aifailure::show(aifailure::noSteps());
    }
    co_return result;
}

} // namespace quendra
