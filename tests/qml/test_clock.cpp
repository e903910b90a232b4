/*
 * Runs a fake clock that starts at 2024-05-01 09:00:00; advance() does nothing unless one is
 * installed.
 */
#include "test_clock.h"

using namespace Qt::StringLiterals;

namespace quendra::test {

void TestClock::install()
{
    m_clock = std::make_unique<ScopedFakeClock>(*DateTime::parse(u"2024-05-01T09:00:00"_s));
}

void TestClock::advance(int ms)
{
    if (m_clock)
        m_clock->advance(ms);
}

} // namespace quendra::test
