#pragma once

#include "controllers/todo_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// Base of the screen states that read or change the task store. The screen hands the store
/// over (`store: TodoController` in QML, the constructor in C++); a state made before it has a
/// store stays empty until it gets one.
class TodoStoreState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quendra::TodoController *store READ store WRITE setStore NOTIFY storeChanged)

public:
    using QObject::QObject;

    TodoController *store() const;
    void setStore(TodoController *store);

Q_SIGNALS:
    void storeChanged();

protected:
    /// The store was handed over (or taken away: nullptr); connect to it and redraw. The
    /// previous store's connections are already gone.
    virtual void attachStore(TodoController *) { }

    QPointer<TodoController> m_store;
};

} // namespace quendra
