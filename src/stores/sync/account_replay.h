#pragma once

#include "journal_entry.h"
#include "my_data_response.h"

#include <functional>

namespace quendra {

/// What a change does to an account's state. The screens' state is the server's state with the
/// changes still on their way replayed on top, and the server's state moves on by the same rule
/// when the backend confirms a change (then with the backend's answer where it has one).
namespace replay {

/// The server's id for an id made here, once known; the id itself otherwise.
using IdResolver = std::function<qint64(qint64)>;

void apply(
    MyDataResponse &state, const JournalEntry &entry, const IdResolver &resolve, const QByteArray *answer = nullptr);

/// A copy made of new records, so editing one never touches the other.
MyDataResponse deepCopy(const MyDataResponse &state);

/// The state's task with that id, or nullptr.
TodoPtr findTodo(const MyDataResponse &state, qint64 id);

} // namespace replay

} // namespace quendra
