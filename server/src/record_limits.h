#pragma once

#include "tip.h"
#include "todo.h"
#include "todo_template.h"

#include <QList>
#include <QStringList>

namespace quendra::server {

/// What one request and one account may hold, so that no client can grow an account without
/// bound. A request that carries too many records answers 413, one that would take an account
/// past its most 409, and a text or step list past its cap 400; all with a message.
namespace limits {

constexpr qsizetype kTasksPerRequest = 1'000;
constexpr qint64 kTasksPerUser = 100'000;
constexpr qint64 kTemplatesPerUser = 1'000;
constexpr qsizetype kTipsPerUser = 1'000;
constexpr qint64 kRewardItemsPerUser = 10'000;
constexpr qsizetype kPoolEntries = 1'000;

/// Names, step texts, tips, reward texts, colours.
constexpr qsizetype kShortText = 1'000;
/// Task and template notes, the user's self-description.
constexpr qsizetype kLongText = 20'000;
/// Steps of one task or template, all levels together.
constexpr qsizetype kSteps = 1'000;
constexpr int kStepDepth = 16;

/// These throw HttpError when a record passes a cap.
void check(const Todo &todo);
void check(const TodoTemplate &tmpl);
void check(const QList<Tip> &tips);
void checkPool(const QStringList &rewards);
void checkRewardName(const QString &name);
void checkDescription(const QString &description);
/// A text kept in a column of its own (user names, the self-description, reward names) holds no
/// U+0000: PostgreSQL's text cannot, so neither engine takes one. Texts inside records are kept
/// as JSON text, where it is written as an escape.
void checkColumnText(const QString &text);

} // namespace limits
} // namespace quendra::server
