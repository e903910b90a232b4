/*
 * Builds the Chinese texts shown for a change and for its refusal. describeChange() takes the
 * record's name from the JSON the entry carries, so it needs no lookup elsewhere. refusalReason()
 * goes by the HTTP status and, for a 400, runs the body through the limits of record_caps.h to
 * name the broken one. These checks explain a refusal already made; they do not keep a change from
 * being sent.
 */
#include "change_texts.h"

#include "record_caps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr qsizetype kShownNameLength = 16;

QString quoted(const QString &name)
{
    // Counted in UTF-16 units: a name of 16 is shown whole, one of 17 is cut to its first 16 and
    // gets the ellipsis.
    const QString shown = name.size() > kShownNameLength ? name.left(kShownNameLength) + u'…' : name;
    return u"「"_s + shown + u"」"_s;
}

// For an array only the first item's name is used, so three tasks added together are described by
// the first. JSON that does not parse or has no name gives an empty string.
QString nameIn(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (doc.isObject())
        return doc.object().value(u"name"_s).toString();
    if (doc.isArray() && !doc.array().isEmpty())
        return doc.array().first().toObject().value(u"name"_s).toString();
    return {};
}

// Counts the steps of a tree and finds the first broken limit.
QString stepProblem(const QJsonArray &steps, int depth, qsizetype &count)
{
    if (depth > limits::kStepDepth)
        return u"步骤嵌套太深（最多 %1 层）"_s.arg(limits::kStepDepth);
    for (const QJsonValue value : steps) {
        const QJsonObject step = value.toObject();
        if (step.value(u"content"_s).toString().size() > limits::kShortText)
            return u"步骤太长（最多 %1 字）"_s.arg(limits::kShortText);
        // The count is shared by reference through the recursion, so the limit holds for the whole
        // tree: a step with two substeps counts as 3.
        if (++count > limits::kSteps)
            return u"步骤太多（最多 %1 个）"_s.arg(limits::kSteps);
        const QString nested = stepProblem(step.value(u"subtasks"_s).toArray(), depth + 1, count);
        if (!nested.isEmpty())
            return nested;
    }
    return {};
}

QString recordProblem(const QJsonObject &record)
{
    if (record.value(u"name"_s).toString().size() > limits::kShortText)
        return u"名称太长（最多 %1 字）"_s.arg(limits::kShortText);
    if (record.value(u"content"_s).toString().size() > limits::kLongText)
        return u"备注太长（最多 %1 字）"_s.arg(limits::kLongText);
    const QJsonValue steps = record.value(u"subtasks"_s);
    if (steps.isArray()) {
        qsizetype count = 0;
        const QJsonArray array = steps.toArray();
        // Templates keep their steps as plain texts.
        if (!array.isEmpty() && array.first().isString()) {
            for (const QJsonValue text : array) {
                if (text.toString().size() > limits::kShortText)
                    return u"步骤太长（最多 %1 字）"_s.arg(limits::kShortText);
            }
            return {};
        }
        return stepProblem(array, 1, count);
    }
    return {};
}

// The first limit the body breaks, when it is one the app knows.
QString limitProblem(const JournalEntry &entry)
{
    const QJsonDocument doc = QJsonDocument::fromJson(entry.body);
    if (entry.op == JournalOp::updateUserDescription) {
        // The body is a bare JSON string, not an object or array. Wrapping it in brackets turns
        // "abc" into ["abc"], which parses as a document, and the length is then measured without
        // quotes and escapes.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + entry.body + "]");
        if (wrapped.array().first().toString().size() > limits::kLongText)
            return u"自我描述太长（最多 %1 字）"_s.arg(limits::kLongText);
        return {};
    }
    if (doc.isObject())
        return recordProblem(doc.object());
    if (doc.isArray()) {
        for (const QJsonValue value : doc.array()) {
            // Bare values, such as the ids of a new template order, have no text to check.
            if (!value.isObject())
                continue;
            const QJsonObject object = value.toObject();
            // The confirmation key marks a tip, whose content has the short limit; in other
            // records content is the note and may be as long as kLongText.
            const QString problem = object.contains(u"confirmation"_s)
                ? (object.value(u"content"_s).toString().size() > limits::kShortText
                        ? u"贴士太长（最多 %1 字）"_s.arg(limits::kShortText)
                        : QString())
                : recordProblem(object);
            if (!problem.isEmpty())
                return problem;
        }
    }
    return {};
}

} // namespace

QString describeChange(const JournalEntry &entry)
{
    // The body is asked first, so a renamed record appears under its new name. A deletion sends no
    // body and can be named only from before.
    const QString name = nameIn(entry.body).isEmpty() ? nameIn(entry.before) : nameIn(entry.body);
    switch (entry.op) {
    case JournalOp::createTodos:
        return u"添加任务"_s + quoted(name);
    case JournalOp::updateTodo:
        return u"修改任务"_s + quoted(name);
    case JournalOp::deleteTodo:
        return name.isEmpty() ? u"删除任务"_s : u"删除任务"_s + quoted(name);
    case JournalOp::updateIndex:
        return u"调整任务顺序"_s;
    case JournalOp::setFocus:
        return u"选择专注任务"_s;
    case JournalOp::addPoints:
        return u"获得积分"_s;
    case JournalOp::deductPoints:
        return u"抽奖扣除积分"_s;
    case JournalOp::createRewardItem:
        return u"获得奖励"_s + quoted(name);
    case JournalOp::deleteRewardItem:
        return u"使用奖励"_s;
    case JournalOp::setRewardPool:
        return u"修改奖励池"_s;
    case JournalOp::setTips:
        return u"修改小贴士"_s;
    case JournalOp::addTemplate:
        return u"添加模板"_s + quoted(name);
    case JournalOp::updateTemplate:
        return u"修改模板"_s + quoted(name);
    case JournalOp::deleteTemplate:
        return u"删除模板"_s;
    case JournalOp::reorderTemplates:
        return u"调整模板顺序"_s;
    case JournalOp::updateUserDescription:
        return u"修改自我描述"_s;
    }
    return {};
}

QString refusalReason(const JournalEntry &entry, int status)
{
    switch (status) {
    // Not an HTTP status: the outbox passes 0 for entries that fell together with the one the
    // backend answered.
    case 0:
        return u"它所依赖的更改没能保存"_s;
    case 400: {
        if (entry.op == JournalOp::deductPoints)
            return u"积分不足"_s;
        // The body may keep every limit known here and still be refused; the text then falls back
        // to the general one with the code.
        const QString problem = limitProblem(entry);
        return problem.isEmpty() ? u"内容不符合要求（400）"_s : problem;
    }
    case 404:
        return u"它已在别处被删除"_s;
    case 409:
        return u"数量已达上限"_s;
    case 413:
        return u"内容太多，一次存不下（413）"_s;
    default:
        return u"服务器拒绝了这项更改（%1）"_s.arg(status);
    }
}

} // namespace quendra
