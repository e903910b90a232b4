#include "change_catch_up.h"

#include <QPointer>

namespace quendra {

ChangeCatchUp::ChangeCatchUp(Held held, Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_held(std::move(held))
    , m_fetch(std::move(fetch))
{ }

void ChangeCatchUp::announce(qint64 seq)
{
    m_wanted = std::max(m_wanted, seq);
    if (!m_running && m_wanted > m_held())
        _run(m_generation);
}

void ChangeCatchUp::reset()
{
    ++m_generation;
    m_wanted = 0;
    m_running = false;
}

QCoro::Task<> ChangeCatchUp::_run(quint64 generation)
{
    QPointer<ChangeCatchUp> self(this);
    m_running = true;
    while (m_wanted > m_held()) {
        const qint64 before = m_held();
        auto fetching = m_fetch();
        const bool ok = co_await fetching;
        if (!self || generation != m_generation)
            co_return;
        // A backend that was reset starts its count again.
        if (m_held() < before)
            m_wanted = m_held();
        // A backend that does not move on would be asked for ever.
        if (!ok || m_held() <= before)
            break;
    }
    m_running = false;
}

} // namespace quendra
