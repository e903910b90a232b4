#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quendra::server {

/// A fixed number of threads and a bounded queue of jobs. A full queue refuses a job at once, so
/// the caller can answer "busy" instead of waiting. Each thread runs threadStart before its first
/// job and threadEnd after its last (the per-thread database connection).
class WorkerPool
{
public:
    WorkerPool(size_t threads, size_t maxQueued, std::function<void()> threadStart, std::function<void()> threadEnd);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    /// False when the queue is full or the pool is stopping; the job is then dropped.
    bool tryEnqueue(std::function<void()> job);
    /// Runs the jobs already queued, then joins the threads.
    void shutdown();

private:
    void run();

    std::function<void()> m_threadStart;
    std::function<void()> m_threadEnd;
    size_t m_maxQueued;
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_hasJob;
    bool m_stopping = false;
};

} // namespace quendra::server
