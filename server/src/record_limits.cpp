#include "record_limits.h"

#include "http_error.h"
#include "subtask.h"

namespace quendra::server::limits {

namespace {

// The messages spell the caps out.
static_assert(kShortText == 1'000 && kLongText == 20'000 && kSteps == 1'000 && kStepDepth == 16);
static_assert(kTipsPerUser == 1'000 && kPoolEntries == 1'000);

void checkText(const std::optional<QString> &text)
{
    if (text && text->size() > kShortText)
        throw HttpError::badRequest("A text is longer than 1000 characters");
}

void checkNote(const std::optional<QString> &text)
{
    if (text && text->size() > kLongText)
        throw HttpError::badRequest("A note is longer than 20000 characters");
}

void checkSteps(const std::optional<SubtaskList> &steps, int depth, qsizetype *count)
{
    if (!steps)
        return;
    if (depth > kStepDepth)
        throw HttpError::badRequest("Steps nest more than 16 levels deep");
    for (const SubtaskPtr &step : *steps) {
        if (++*count > kSteps)
            throw HttpError::badRequest("A task has more than 1000 steps");
        checkText(step->content);
        checkSteps(step->subtasks, depth + 1, count);
    }
}

} // namespace

void check(const Todo &todo)
{
    checkText(todo.name);
    checkText(todo.color);
    checkNote(todo.content);
    qsizetype count = 0;
    checkSteps(todo.subtasks, 1, &count);
}

void check(const TodoTemplate &tmpl)
{
    checkText(tmpl.name);
    checkText(tmpl.color);
    checkNote(tmpl.content);
    if (tmpl.subtasks.size() > kSteps)
        throw HttpError::badRequest("A template has more than 1000 steps");
    for (const QString &step : tmpl.subtasks)
        checkText(step);
}

void check(const QList<Tip> &tips)
{
    if (tips.size() > kTipsPerUser)
        throw HttpError(413, "An account holds at most 1000 tips");
    for (const Tip &tip : tips) {
        checkText(tip.content);
        checkText(tip.confirmation);
    }
}

void checkPool(const QStringList &rewards)
{
    if (rewards.size() > kPoolEntries)
        throw HttpError(413, "A reward pool holds at most 1000 entries");
    for (const QString &reward : rewards)
        checkText(reward);
}

void checkRewardName(const QString &name)
{
    checkText(name);
    checkColumnText(name);
}

void checkDescription(const QString &description)
{
    checkNote(description);
    checkColumnText(description);
}

void checkColumnText(const QString &text)
{
    if (text.contains(QChar(u'\0')))
        throw HttpError::badRequest("A text holds the character U+0000");
}

} // namespace quendra::server::limits
