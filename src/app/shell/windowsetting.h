#pragma once

#include <QCoroTask>

namespace quendra {

/// Prepares the window manager and shows and focuses the window once it is ready.
QCoro::Task<> setWindow();

} // namespace quendra
