/*
 * Reads colour texts and turns typed text into new tasks. DoAddTodo ties the helpers together: it
 * picks one index for the batch, splits the text into records, has them tagged and then hands them
 * to the store. Both coroutines hold the store through a QPointer and test it again after waiting,
 * since it may be gone by then.
 */
#include "todo_common.h"

#include "ai/todo_ai.h"
#include "controllers/todo_controller.h"
#include "navigation/navigator.h"
#include "platform/clock.h"

#include <QPointer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Stricter than toULongLong, which ignores surrounding blanks and accepts a sign of its own; "- 5"
// and "-+5" are refused here.
bool allDigits(QStringView text, int base)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [base](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return true;
        return base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
    });
}

} // namespace

std::optional<QColor> readColorText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // "4288585374", "0xFF9E9E9E" and "-6381922" all read as the same grey.
    QStringView digits = QStringView(*text).trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    if (!allDigits(digits, base))
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    // Fails only beyond 64 bits. A number between 32 and 64 bits passes and loses its upper half:
    // "4294967296" becomes 0, fully transparent.
    if (!ok)
        return std::nullopt;
    // Two's complement keeps the low 32 bits of a negative value as they would be stored.
    const quint64 value = negative ? quint64(0) - quint64(magnitude) : quint64(magnitude);
    // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore. "-1" wraps
    // to all ones and gives opaque white, while "255" gives a blue with alpha 0.
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

QColor colorFromString(const std::optional<QString> &text)
{
    return readColorText(text).value_or(QColor::fromRgba(kFallbackTaskColor));
}

int nextBatchIndex(const TodoList &todos)
{
    if (todos.isEmpty())
        return 1;
    // Starts from the first task and not from 0, so a list with only negative indices works too:
    // -5 and -3 give -2. As sections sort by index descending, the new batch comes out on top.
    int largest = todos.first()->index.value_or(0);
    for (const TodoPtr &todo : todos)
        largest = std::max(largest, todo->index.value_or(0));
    return largest + 1;
}

TodoList makeTodosFromText(const QString &text, const QString &colorText, const DateTime &createTime, int index)
{
    TodoList todos;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        // trimmed also removes the carriage return that a Windows line ending leaves behind.
        const QString name = line.trimmed();
        if (name.isEmpty())
            continue;
        auto todo = std::make_shared<Todo>();
        todo->name = name;
        todo->content = QString();
        todo->level = 1;
        todo->createTime = createTime;
        todo->status = 0;
        // The whole batch shares this index. No id is set, so buildSections keeps these tasks out
        // of "now" until they have one.
        todo->index = index;
        todo->color = colorText;
        todos.append(todo);
    }
    return todos;
}

QCoro::Task<AddTodoResult> DoAddTodo(QPointer<TodoController> store, QString text, QString colorText)
{
    // Tests the raw text: a field holding only blanks passes here and ends as nothingToAdd below.
    if (text.isEmpty())
        co_return AddTodoResult::emptyText;
    const int index = nextBatchIndex(store ? store->todos() : TodoList());
    TodoList todos = makeTodosFromText(text, colorText, Clock::instance().now(), index);
    if (todos.isEmpty())
        co_return AddTodoResult::nothingToAdd;
    // The tasks belong to whoever typed them, also when someone else signed in while the AI
    // was tagging them: they then wait in the journal for their account.
    const QString account = store ? store->account() : QString();
    // Awaited before createTodo, so the tasks are sent only once tagging has finished.
    co_await applyTodoEmojiAndLevel(todos);
    if (!store)
        co_return AddTodoResult::failed;
    const bool created = co_await store->createTodo(todos, account);
    co_return created ? AddTodoResult::added : AddTodoResult::failed;
}

QCoro::Task<> openTemplatesAndRefresh(QPointer<TodoController> store)
{
    co_await Navigator::instance().pushAndWait(u"TodoTemplateView"_s);
    if (store)
        store->catchUp();
}

} // namespace quendra
