#pragma once

#include "todo_store_state.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The items of the task edit and template sheets: name, notes, sub-step text, colour text and
/// level, with what each may hold before the backend refuses it.
class TaskFormState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ANONYMOUS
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
    /// No field is over its cap: saving may send the record.
    Q_PROPERTY(bool withinLimits READ withinLimits NOTIFY errorsChanged)

public:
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
    /// Tasks and templates keep their steps differently, so each measures them its own way.
    virtual QString subtaskError() const = 0;
    bool withinLimits() const;

Q_SIGNALS:
    void nameChanged();
    void contentChanged();
    void subtaskTextChanged();
    void colorTextChanged();
    void levelChanged();
    void errorsChanged();

protected:
    /// level: what the chips show before the sheet is first filled.
    explicit TaskFormState(int level, QObject *parent = nullptr);

    /// Puts the texts of a record (or of none) into the items.
    void fill(
        const QString &name, const QString &content, const QString &subtaskText, const QString &colorText, int level);

private:
    QString m_name;
    QString m_content;
    QString m_subtaskText;
    QString m_colorText;
    int m_level = 0;
};

} // namespace quendra
