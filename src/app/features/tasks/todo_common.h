#pragma once

#include "todo.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace quendra {

class TodoController;

/// The grey of an absent or unreadable colour text.
inline constexpr QRgb kFallbackTaskColor = 0xFF9E9E9E;
/// The colour the add-task sheet starts with (#E28C8C).
inline const QString kInitialAddColorText = QStringLiteral("4293037196");

/// A colour text read as a whole integer (decimal, or hexadecimal after 0x) whose low 32 bits
/// are ARGB; nothing for an absent, empty or non-integer text.
std::optional<QColor> readColorText(const std::optional<QString> &text);

/// A task's or template's colour: the colour text's ARGB value, or grey #9E9E9E.
QColor colorFromString(const std::optional<QString> &text);

/// The index a new batch of tasks gets: the largest index in todos (missing as 0) plus 1.
int nextBatchIndex(const TodoList &todos);

/// One new task per line (trimmed), in line order, without the lines that are blank.
TodoList makeTodosFromText(const QString &text, const QString &colorText, const DateTime &createTime, int index);

/// What adding from the sheet came to.
enum class AddTodoResult {
    emptyText, ///< the field was empty: nothing happened
    nothingToAdd, ///< only blanks and line feeds: nothing created, nothing asked
    added, ///< the tasks were created
    failed, ///< the backend refused or could not be reached; nothing was created
};

/// Makes one task per line in the given colour, tags them (emoji and level) and creates them in
/// the task store.
QCoro::Task<AddTodoResult> DoAddTodo(QPointer<TodoController> store, QString text, QString colorText);

/// Opens the template screen, waits until the user leaves it, then starts a fresh fetch so the
/// tasks added from templates show.
QCoro::Task<> openTemplatesAndRefresh(QPointer<TodoController> store);

} // namespace quendra
