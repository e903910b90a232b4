#include "todo_controller.h"

#include "log.h"
#include "platform/clock.h"
#include "store_registry.h"

using namespace Qt::StringLiterals;

namespace quendra {

TodoController::TodoController(QObject *parent)
    : QObject(parent)
{
}

TodoController *TodoController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoController>();
}

QCoro::Task<> TodoController::fetchLocal()
{
    co_return;
}

QCoro::Task<> TodoController::fetchAllTodos()
{
    const qint64 started = Clock::instance().monotonicMs();
    logLine(u"fetchAllTodos took %1ms"_s.arg(Clock::instance().monotonicMs() - started));
    co_return;
}

} // namespace quendra
