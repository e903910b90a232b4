#pragma once

#include "record_caps.h"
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
constexpr qint64 kRewardItemsPerUser = 10'000;

// What one record may hold is shared with the app, which checks it while the user types.
constexpr qsizetype kTipsPerUser = quendra::limits::kTips;
using quendra::limits::kLongText;
using quendra::limits::kPoolEntries;
using quendra::limits::kShortText;
using quendra::limits::kStepDepth;
using quendra::limits::kSteps;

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
