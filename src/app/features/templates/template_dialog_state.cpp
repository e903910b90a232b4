#include "template_dialog_state.h"

#include "features/tasks/todo_common.h"
#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

void TemplateDialogState::open(const TodoTemplate *t)
{
    m_editing = t ? std::optional<TodoTemplate>(*t) : std::nullopt;
    Q_EMIT openedChanged();
    setName(t ? t->name.value_or(QString()) : QString());
    setContent(t ? t->content.value_or(QString()) : QString());
    setSubtaskText(t ? t->subtasks.join(u'\n') : QString());
    // Through a colour and back: an unreadable colour text starts at the grey.
    setColorText(QString::number(colorFromString(t ? t->color : std::nullopt).rgba()));
    setLevel(t ? t->level.value_or(0) : 0);
}

void TemplateDialogState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    Q_EMIT errorsChanged();
}

void TemplateDialogState::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    Q_EMIT errorsChanged();
}

void TemplateDialogState::setSubtaskText(const QString &text)
{
    if (m_subtaskText == text)
        return;
    m_subtaskText = text;
    Q_EMIT subtaskTextChanged();
    Q_EMIT errorsChanged();
}

void TemplateDialogState::setColorText(const QString &text)
{
    if (m_colorText == text)
        return;
    m_colorText = text;
    Q_EMIT colorTextChanged();
}

void TemplateDialogState::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

QString TemplateDialogState::nameError() const
{
    return limits::tooLongText(u"名称"_s, m_name.size(), limits::kShortText);
}

QString TemplateDialogState::contentError() const
{
    return limits::tooLongText(u"备注"_s, m_content.size(), limits::kLongText);
}

QString TemplateDialogState::subtaskError() const
{
    const QStringList steps = subtaskLines(m_subtaskText);
    const QString tooLong = limits::tooLongText(u"步骤"_s, steps, limits::kShortText);
    return tooLong.isEmpty() ? limits::tooManyText(u"步骤"_s, steps.size(), limits::kSteps) : tooLong;
}

bool TemplateDialogState::withinLimits() const
{
    return nameError().isEmpty() && contentError().isEmpty() && subtaskError().isEmpty();
}

QStringList TemplateDialogState::subtaskLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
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
    t.name = m_name;
    t.content = m_content;
    t.subtasks = subtaskLines(m_subtaskText);
    t.color = m_colorText;
    t.level = m_level;
    return t;
}

} // namespace quendra
