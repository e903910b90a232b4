/*
 * Runs queued jobs on a fixed set of threads that share one deque, guarded by m_mutex along with
 * m_stopping. tryEnqueue adds a job and wakes one thread; run() takes jobs from the front, so they
 * start in the order they were queued. shutdown() sets the flag, wakes the threads and joins them
 * once the queue is empty.
 */
#include "worker_pool.h"

namespace quendra::server {

WorkerPool::WorkerPool(
    size_t threads, size_t maxQueued, std::function<void()> threadStart, std::function<void()> threadEnd)
    : m_threadStart(std::move(threadStart))
    , m_threadEnd(std::move(threadEnd))
    , m_maxQueued(maxQueued)
{
    // Threads start in the body, when the mutex, queue and condition already exist, because run()
    // uses them at once.
    m_threads.reserve(threads);
    for (size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

bool WorkerPool::tryEnqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_jobs.size() >= m_maxQueued)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_hasJob.notify_one();
    return true;
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        // Makes a later call return early, such as the destructor's after an explicit shutdown().
        if (m_stopping && m_threads.empty())
            return;
        m_stopping = true;
    }
    m_hasJob.notify_all();
    // A job must not call shutdown(): its thread would try to join itself.
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
}

void WorkerPool::run()
{
    if (m_threadStart)
        m_threadStart();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_hasJob.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            if (m_jobs.empty())
                break; // stopping and drained
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so other threads can take and queue jobs meanwhile. A job must
        // not throw, as an exception leaving a thread's function ends the process.
        job();
    }
    if (m_threadEnd)
        m_threadEnd();
}

} // namespace quendra::server
