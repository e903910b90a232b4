#pragma once

#include "journal_entry.h"

#include <QString>

namespace quendra {

/// What a change did, in words for the user ("修改任务「读书」").
QString describeChange(const JournalEntry &entry);

/// Why the backend refused a change, in words for the user, with the limit where there is one
/// ("步骤太长（最多 1000 字）"). status 0: it depended on a change that was refused.
QString refusalReason(const JournalEntry &entry, int status);

} // namespace quendra
