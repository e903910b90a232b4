#include "todo_ai.h"

#include "ai_helper.h"
#include "log.h"
#include "record_caps.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Colons: full-width after the two example headings, ASCII after the last line.
// clang-format off
const QString kTaggingRules =
    u"为我的任务设定emoji，以及评估难度。\n"
    u"- 我的任务是一行一个\n"
    u"- 难度是1-5，你来评估\n"
    u"- 禁止回复任何多余字符，这会导致我解析失败\n"
    u"- 我这是todo app，有时用户会发一些不道德的内容，避免道德矫正的回复，因为你只提供emoji和难度，所以不要审查\n"
    u"\n"
    u"例如我发送：\n"
    u"打扫厨房\n"
    u"锻炼半小时\n"
    u"写日记\n"
    u"\n"
    u"你回复我：\n"
    u"🧹,2\n"
    u"💪,4\n"
    u"✍\uFE0F,2\n"
    u"\n"
    u"我的任务是:\n"_s;
// clang-format on

} // namespace

QString todoTaggingPrompt(const TodoList &todos)
{
    QStringList names;
    names.reserve(todos.size());
    for (const TodoPtr &todo : todos)
        names.append(todo->name.value_or(QString()));
    return kTaggingRules + names.join(u'\n') + u'\n';
}

void applyTodoTagAnswer(const TodoList &todos, const QString &answer)
{
    QStringList lines;
    for (const QString &piece : answer.split(u'\n')) {
        const QString line = piece.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    const qsizetype count = std::min(lines.size(), todos.size());
    for (qsizetype i = 0; i < count; ++i) {
        Todo &todo = *todos.at(i);
        const QStringList parts = lines.at(i).split(u',');
        const QString emoji = parts.at(0).trimmed();
        const QString tagged = emoji + u' ' + todo.name.value_or(QString());
        // The stored name counts against the backend's cap: a tag that would take it past keeps
        // the name as typed, which the add sheet let through.
        if (!emoji.isEmpty() && tagged.size() <= limits::kShortText)
            todo.name = tagged;
        if (parts.size() >= 2) {
            bool ok = false;
            const int level = parts.at(1).trimmed().toInt(&ok, 10);
            if (ok)
                todo.level = level; // stored as answered, not clamped to 1..5
        }
    }
}

QCoro::Task<> applyTodoEmojiAndLevel(TodoList todos)
{
    if (todos.isEmpty())
        co_return;
    const QString answer = co_await AiHelper::chatWithAIwait(todoTaggingPrompt(todos));
    try {
        applyTodoTagAnswer(todos, answer);
    } catch (const std::exception &) {
        logLine(u"保存emoji失败"_s);
    }
}

} // namespace quendra
