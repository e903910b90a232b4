#pragma once

#include "todo.h"
#include "todo_store_state.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The read-only task page's content, taken once from the task it is given (later changes of
/// the store do not show until it is opened again).
class TodoDetailState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT
    /// The task: a row's handle, or a task id looked up in the task store (`store`).
    Q_PROPERTY(QVariant todo READ todoHandle WRITE setTodo NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString createTimeText READ createTimeText NOTIFY changed)
    Q_PROPERTY(QString completeTimeText READ completeTimeText NOTIFY changed)
    Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
    Q_PROPERTY(QColor pageColor READ pageColor NOTIFY changed)
    /// The sub-step tree: maps of {text, hasText, isComplete, children}.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)

public:
    explicit TodoDetailState(QObject *parent = nullptr);

    QVariant todoHandle() const;
    void setTodo(const QVariant &todoOrId);
    void show(TodoPtr todo);

    /// The name, or "Untitled Task" when the task has none at all.
    QString title() const { return m_title; }
    QString content() const { return m_content; }
    /// createTime plus 8 hours as "yyyy-MM-dd HH:mm"; "" when unset.
    QString createTimeText() const { return m_createTimeText; }
    /// completeTime as stored, "yyyy-MM-dd HH:mm"; "" when unset.
    QString completeTimeText() const { return m_completeTimeText; }
    /// "难度: " and the level, or "未设置".
    QString levelText() const { return m_levelText; }
    /// The task colour, or the accent blue when it has none or it cannot be read.
    QColor pageColor() const { return m_pageColor; }
    QVariantList steps() const { return m_steps; }

    static QString formatTime(const DateTime &time);

protected:
    void attachStore(TodoController *store) override;

public:
    static QVariantList stepTree(const std::optional<SubtaskList> &steps);

Q_SIGNALS:
    void changed();

private:
    TodoPtr m_todo;
    QString m_title;
    QString m_content;
    QString m_createTimeText;
    QString m_completeTimeText;
    QString m_levelText;
    QColor m_pageColor;
    QVariantList m_steps;
    /// What setTodo was given, so an id given before the store is found once the store comes.
    QVariant m_given;
};

} // namespace quendra
