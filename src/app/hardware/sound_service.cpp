/*
 * Provides a start-up coroutine that finishes without suspending its caller.
 */
#include "sound_service.h"

namespace quendra {

QCoro::Task<> SoundService::init()
{
    co_return;
}

} // namespace quendra
