#pragma once

#include "todo_template.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace quendra {

/// The template sheet's items: the three texts (reused by every opening), the colour text and the
/// level, filled from a template or emptied for a new one.
class TemplateDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoTemplateState")
    /// No template is being edited: saving adds one.
    Q_PROPERTY(bool isNew READ isNew NOTIFY openedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString subtaskText READ subtaskText WRITE setSubtaskText NOTIFY subtaskTextChanged)
    Q_PROPERTY(QString colorText READ colorText WRITE setColorText NOTIFY colorTextChanged)
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    /// The chips' levels, 0 to 5.
    Q_PROPERTY(QList<int> levels READ levels CONSTANT)
    /// Each field's message once it holds more than the backend stores; empty otherwise.
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString contentError READ contentError NOTIFY errorsChanged)
    Q_PROPERTY(QString subtaskError READ subtaskError NOTIFY errorsChanged)
    /// No field is over its cap: "保存" may send the template.
    Q_PROPERTY(bool withinLimits READ withinLimits NOTIFY errorsChanged)

public:
    using QObject::QObject;

    /// Fills the items from t, or empties them for a new template (nullptr).
    void open(const TodoTemplate *t);

    bool isNew() const { return !m_editing.has_value(); }
    const std::optional<TodoTemplate> &editing() const { return m_editing; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString subtaskText() const { return m_subtaskText; }
    void setSubtaskText(const QString &text);
    QString colorText() const { return m_colorText; }
    void setColorText(const QString &text);
    int level() const { return m_level; }
    void setLevel(int level);
    static QList<int> levels() { return { 0, 1, 2, 3, 4, 5 }; }
    QString nameError() const;
    QString contentError() const;
    QString subtaskError() const;
    bool withinLimits() const;

    /// The record "保存" sends: the texts as typed, the non-blank sub-step lines untrimmed, the
    /// chosen colour and level, the edited template's id, no index.
    TodoTemplate buildTemplate() const;
    /// The lines of text that hold more than blanks, each as typed.
    static QStringList subtaskLines(const QString &text);

Q_SIGNALS:
    void openedChanged();
    void nameChanged();
    void contentChanged();
    void subtaskTextChanged();
    void colorTextChanged();
    void levelChanged();
    void errorsChanged();

private:
    std::optional<TodoTemplate> m_editing;
    QString m_name;
    QString m_content;
    QString m_subtaskText;
    QString m_colorText;
    int m_level = 0;
};

} // namespace quendra
