#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace quendra::server {

/// The server's connection workers: a fixed number of threads and a bounded queue. When the
/// queue is full the accepting thread waits, so a flood of connections backs up in the kernel
/// instead of in memory. Each thread runs threadStart before its first job and threadEnd after
/// its last (the per-thread database connection).
class WorkerPool : public httplib::TaskQueue
{
public:
    WorkerPool(size_t threads, size_t maxQueued, std::function<void()> threadStart, std::function<void()> threadEnd);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

private:
    void run();

    std::function<void()> m_threadStart;
    std::function<void()> m_threadEnd;
    size_t m_maxQueued;
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_hasJob;
    std::condition_variable m_hasRoom;
    bool m_stopping = false;
};

} // namespace quendra::server
