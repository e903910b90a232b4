#pragma once

#include "ai_cancel_token.h"
#include "subtask.h"
#include "text_buffer.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

class TodoController;

/// Runs a task's AI break-down to its end, whichever screen started it: the answer streams into
/// this object's buffer, then becomes the task's steps and is saved. A screen that closes meanwhile
/// loses nothing, and one opened on the same task shows the answer growing. The steps are saved
/// only for the account the break-down was started for, and never after a cancel.
class DecompositionRunner : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Decompositions)
    QML_SINGLETON
    Q_PROPERTY(quendra::TextBuffer *buffer READ buffer CONSTANT)
    /// The task of the running (or last) break-down; -1 before the first.
    Q_PROPERTY(qint64 todoId READ todoId NOTIFY todoIdChanged)

public:
    explicit DecompositionRunner(TodoController *store, QObject *parent = nullptr);
    ~DecompositionRunner() override;
    /// QML's instance: the one the application made.
    static DecompositionRunner *create(QQmlEngine *, QJSEngine *);

    TextBuffer *buffer() { return &m_buffer; }
    qint64 todoId() const { return m_todoId; }

    /// Breaks the task down unless one break-down runs already (the store's isDecomposing) or
    /// the task is gone. An answer without steps, or any failure, leaves the task as it was and
    /// a notice says so; a stream cut short still gives the steps of the lines it completed.
    QCoro::Task<> run(qint64 id);
    Q_INVOKABLE void start(qint64 id) { run(id); }
    /// The break-down before focus mode: waits for a running one to end instead of refusing,
    /// skips a task that has steps by then, and leaves the task untouched (nothing saved) when the
    /// answer gives no steps.
    QCoro::Task<> runBeforeFocus(qint64 id);
    /// Cuts one open step of the task into the smaller steps the AI answers, in the step's place,
    /// and saves the task; true when it did. Refused while a break-down runs. On any failure the
    /// step stays as it was and a notice says so.
    QCoro::Task<bool> split(qint64 id, SubtaskPtr step);
    /// Ends the running break-down or split and every break-down waiting its turn: nothing is
    /// saved, nothing is shown, and the next one may start at once.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void todoIdChanged();

private:
    QCoro::Task<> breakDown(qint64 id, AiCancelTokenPtr cancel);
    void begin(qint64 id);
    void end();

    QPointer<TodoController> m_store;
    TextBuffer m_buffer;
    qint64 m_todoId = -1;
    /// Covers everything started since the last cancel.
    AiCancelTokenPtr m_cancel = std::make_shared<AiCancelToken>();
    /// One of ours holds the store's isDecomposing.
    bool m_holding = false;
};

} // namespace quendra
