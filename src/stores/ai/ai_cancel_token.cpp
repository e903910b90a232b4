/*
 * Latches a cancel and emits cancelled() for the first call alone.
 */
#include "ai_cancel_token.h"

namespace quendra {

void AiCancelToken::cancel()
{
    if (m_cancelled)
        return;
    // Set before the signal, so a slot that asks isCancelled() gets true.
    m_cancelled = true;
    Q_EMIT cancelled();
}

} // namespace quendra
