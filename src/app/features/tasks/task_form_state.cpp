/*
 * Holds the editable fields behind the task forms and works out the length messages from them on
 * demand. A setter stores a changed value and signals it, and for the fields that have a length
 * message it also emits errorsChanged, so that bindings read the messages and withinLimits again.
 * Nothing is cut or rejected here: a text over its cap stays in its field.
 */
#include "task_form_state.h"

#include "record_caps.h"

using namespace Qt::StringLiterals;

namespace quendra {

TaskFormState::TaskFormState(int level, QObject *parent)
    : TodoStoreState(parent)
    , m_level(level)
{ }

void TaskFormState::fill(
    const QString &name, const QString &content, const QString &subtaskText, const QString &colorText, int level)
{
    // Goes through the setters, so only values that differ signal; a listener running between two
    // of these calls sees old and new fields mixed.
    setName(name);
    setContent(content);
    setSubtaskText(subtaskText);
    setColorText(colorText);
    setLevel(level);
}

void TaskFormState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    Q_EMIT errorsChanged();
}

void TaskFormState::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    Q_EMIT errorsChanged();
}

void TaskFormState::setSubtaskText(const QString &text)
{
    if (m_subtaskText == text)
        return;
    m_subtaskText = text;
    Q_EMIT subtaskTextChanged();
    Q_EMIT errorsChanged();
}

void TaskFormState::setColorText(const QString &text)
{
    if (m_colorText == text)
        return;
    m_colorText = text;
    Q_EMIT colorTextChanged();
}

void TaskFormState::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

QString TaskFormState::nameError() const
{
    // size() counts UTF-16 units, so an emoji outside the basic plane uses up two.
    return limits::tooLongText(u"名称"_s, m_name.size(), limits::kShortText);
}

QString TaskFormState::contentError() const
{
    return limits::tooLongText(u"备注"_s, m_content.size(), limits::kLongText);
}

bool TaskFormState::withinLimits() const
{
    return nameError().isEmpty() && contentError().isEmpty() && subtaskError().isEmpty();
}

} // namespace quendra
