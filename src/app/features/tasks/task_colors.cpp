/*
 * Lets QML read a task's colour text with the shared C++ parser.
 */
#include "task_colors.h"

#include "todo_common.h"

#include <QJSEngine>

namespace quendra {

TaskColors *TaskColors::create(QQmlEngine *, QJSEngine *)
{
    static TaskColors *colors = new TaskColors;
    QJSEngine::setObjectOwnership(colors, QJSEngine::CppOwnership);
    return colors;
}

QColor TaskColors::colorFromString(const QVariant &text)
{
    // Only a real string is passed on; a number such as 5 counts as absent, just like null.
    const bool absent = !text.isValid() || text.isNull() || text.metaType() != QMetaType::fromType<QString>();
    return quendra::colorFromString(absent ? std::nullopt : std::optional<QString>(text.toString()));
}

} // namespace quendra
