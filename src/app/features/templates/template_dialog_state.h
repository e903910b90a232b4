#pragma once

#include "features/tasks/task_form_state.h"
#include "todo_template.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

/// The template sheet's items: the three texts (reused by every opening), the colour text and the
/// level, filled from a template or emptied for a new one.
class TemplateDialogState : public quendra::TaskFormState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoTemplateState")
    /// No template is being edited: saving adds one.
    Q_PROPERTY(bool isNew READ isNew NOTIFY openedChanged)

public:
    explicit TemplateDialogState(QObject *parent = nullptr);

    /// Fills the items from t, or empties them for a new template (nullptr).
    void open(const TodoTemplate *t);

    bool isNew() const { return !m_editing.has_value(); }
    const std::optional<TodoTemplate> &editing() const { return m_editing; }
    QString subtaskError() const override;

    /// The record "保存" sends: the texts as typed, the non-blank sub-step lines untrimmed, the
    /// chosen colour and level, the edited template's id, no index.
    TodoTemplate buildTemplate() const;
    /// The lines of text that hold more than blanks, each as typed.
    static QStringList subtaskLines(const QString &text);

Q_SIGNALS:
    void openedChanged();

private:
    std::optional<TodoTemplate> m_editing;
};

} // namespace quendra
