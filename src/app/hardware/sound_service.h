#pragma once

#include <QCoroTask>

namespace quendra {

/// Chimes, fanfares and the confetti boom.
class SoundService
{
public:
    /// Loads the players once; waited for during start-up.
    static QCoro::Task<> init();
};

} // namespace quendra
