#pragma once

#include <QString>

namespace quendra {

/// Tells the user of a success or failure with the floating notice at the top of the window.
/// An error wins over a success; notices asked for together appear one after another.
void showNeoSnack(const QString &title, const QString &message, bool isError = false, bool isSuccess = false);

} // namespace quendra
