/*
 * Loads a template into the form fields and builds a record back from them. open keeps a copy of
 * the template being edited, and buildTemplate puts that copy's id on the result; without one the
 * result has no id.
 */
#include "template_dialog_state.h"

#include "features/tasks/todo_common.h"
#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

TemplateDialogState::TemplateDialogState(QObject *parent)
    : TaskFormState(0, parent)
{ }

void TemplateDialogState::open(const TodoTemplate *t)
{
    m_editing = t ? std::optional<TodoTemplate>(*t) : std::nullopt;
    Q_EMIT openedChanged();
    const TodoTemplate none;
    const TodoTemplate &from = t ? *t : none;
    // Through a colour and back: an unreadable colour text starts at the grey.
    fill(from.name.value_or(QString()), from.content.value_or(QString()), from.subtasks.join(u'\n'),
        QString::number(colorFromString(from.color).rgba()), from.level.value_or(0));
}

QString TemplateDialogState::subtaskError() const
{
    // Blank lines are dropped first, so they do not count towards the step limit. A line that is
    // too long is reported ahead of too many lines.
    const QStringList steps = subtaskLines(subtaskText());
    const QString tooLong = limits::tooLongText(u"步骤"_s, steps, limits::kShortText);
    return tooLong.isEmpty() ? limits::tooManyText(u"步骤"_s, steps.size(), limits::kSteps) : tooLong;
}

QStringList TemplateDialogState::subtaskLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        // Trimming only decides whether a line counts: "a", "  ", " b" gives "a" and " b", with
        // the leading blank kept.
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

TodoTemplate TemplateDialogState::buildTemplate() const
{
    TodoTemplate t;
    if (m_editing)
        t.id = m_editing->id;
    t.name = name();
    t.content = content();
    t.subtasks = subtaskLines(subtaskText());
    t.color = colorText();
    t.level = level();
    return t;
}

} // namespace quendra
