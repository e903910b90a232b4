#pragma once

#include <QString>

namespace quendra {

/// Makes the folder (and its parents) and leaves it readable by its owner only (0700): it holds
/// the user's tasks and profile.
bool makePrivateDir(const QString &path);
/// Creates the file if it is missing and leaves it readable and writable by its owner only (0600).
bool makePrivateFile(const QString &path);

} // namespace quendra
