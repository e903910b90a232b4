/*
 * Turns one task record into the ready-made texts, colour and step tree that a page binds to. A
 * handle or id arrives through setTodo, is resolved to a record and passed to show, which
 * recomputes all the fields and then emits a single changed signal. If the store arrives later,
 * attachStore retries the value kept from setTodo.
 */
#include "todo_detail_state.h"

#include "controllers/todo_controller.h"
#include "todo_common.h"
#include "todo_handle.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
constexpr QRgb kAccent = 0xFF4F8FD6;
} // namespace

TodoDetailState::TodoDetailState(QObject *parent)
    : TodoStoreState(parent)
{
    // Runs the empty case once, so the title, level text and colour hold their fallbacks before a
    // task is given.
    show(nullptr);
}

QVariant TodoDetailState::todoHandle() const
{
    return quendra::todoHandle(m_todo);
}

void TodoDetailState::setTodo(const QVariant &todoOrId)
{
    m_given = todoOrId;
    show(todoFromHandleOrId(todoOrId, m_store));
}

void TodoDetailState::attachStore(TodoController *store)
{
    // A record already on show survives a store change; only a value that has not been resolved is
    // looked up again.
    if (!m_todo && store)
        show(todoFromHandleOrId(m_given, store));
}

void TodoDetailState::show(TodoPtr todo)
{
    m_todo = std::move(todo);
    const Todo empty;
    const Todo &t = m_todo ? *m_todo : empty;
    m_title = t.name ? *t.name : u"Untitled Task"_s;
    m_content = t.content.value_or(QString());
    // The offset is added before formatting, so the date can roll over too: with 8 hours, 20:30
    // reads 04:30 on the next day.
    m_createTimeText = t.createTime ? formatTime(t.createTime->addSecs(kBackendClockOffsetSecs)) : QString();
    m_completeTimeText = t.completeTime ? formatTime(*t.completeTime) : QString();
    m_levelText = u"难度: "_s + (t.level ? QString::number(*t.level) : u"未设置"_s);
    m_pageColor = readColorText(t.color).value_or(QColor::fromRgba(kAccent));
    m_steps = stepTree(t.subtasks);
    Q_EMIT changed();
}

QString TodoDetailState::formatTime(const DateTime &time)
{
    return time.date().toString(u"yyyy-MM-dd"_s)
        + u" %1:%2"_s.arg(time.hour(), 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
}

QVariantList TodoDetailState::stepTree(const std::optional<SubtaskList> &steps)
{
    QVariantList out;
    if (!steps)
        return out;
    for (const SubtaskPtr &step : *steps) {
        out.append(QVariantMap {
            { u"text"_s, step->content.value_or(QString()) },
            { u"hasText"_s, step->content.has_value() },
            { u"isComplete"_s, step->isComplete },
            { u"children"_s, stepTree(step->subtasks) },
        });
    }
    return out;
}

} // namespace quendra
