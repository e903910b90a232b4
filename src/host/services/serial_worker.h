#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <memory>

namespace quendra {

/// One background thread that runs jobs strictly in the order they were given. Unlike a
/// QThreadPool, a job never runs on the thread that waits for it, so thread-bound resources
/// (an SQLite connection) stay on this thread.
class SerialWorker
{
public:
    SerialWorker()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }
    ~SerialWorker()
    {
        m_thread.quit();
        m_thread.wait();
    }

    template <typename F> auto run(F job) -> QFuture<std::invoke_result_t<F>>
    {
        using R = std::invoke_result_t<F>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        QMetaObject::invokeMethod(
            &m_context,
            [promise, job = std::move(job)]() mutable {
                if constexpr (std::is_void_v<R>)
                    job();
                else
                    promise->addResult(job());
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }

private:
    QThread m_thread;
    QObject m_context;
};

} // namespace quendra
