#pragma once

#include "ai/text_buffer.h"
#include "todo_store_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class TodoController;

/// The break-down panel's logic: streams a decomposition of the task into the screen's buffer
/// and stores the lines as the task's sub-steps. The store's isDecomposing flag keeps every
/// panel from starting a second one meanwhile.
class BreakButtonState : public quendra::TodoStoreState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    Q_PROPERTY(quendra::TextBuffer *buffer READ buffer WRITE setBuffer NOTIFY bufferChanged)
    /// Mirrors the task store's isDecomposing.
    Q_PROPERTY(bool decomposing READ decomposing NOTIFY decomposingChanged)

public:
    explicit BreakButtonState(QObject *parent = nullptr);

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    TextBuffer *buffer() const { return m_buffer; }
    void setBuffer(TextBuffer *buffer);
    bool decomposing() const;

    /// The button's press: starts the decomposition without waiting.
    Q_INVOKABLE void press() { decompose(); }
    /// The whole press sequence; does nothing while a decomposition runs or the task is gone.
    QCoro::Task<> decompose();

Q_SIGNALS:
    void todoIdChanged();
    void bufferChanged();
    void decomposingChanged();

protected:
    void attachStore(TodoController *store) override;

private:
    qint64 m_todoId = -1;
    QPointer<TextBuffer> m_buffer;
};

} // namespace quendra
