#include "todo_template_controller.h"

#include "store_registry.h"

namespace quendra {

TodoTemplateController::TodoTemplateController(QObject *parent)
    : QObject(parent)
{
}

TodoTemplateController *TodoTemplateController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoTemplateController>();
}

} // namespace quendra
