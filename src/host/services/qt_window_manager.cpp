#include "qt_window_manager.h"

#include <QTimer>
#include <memory>

namespace quendra {

namespace {
// A hidden or minimised window draws no frame; the callback must still run.
constexpr int kNoFrameFallbackMs = 1000;
} // namespace

QtWindowManager::QtWindowManager(QQuickView *view, QObject *parent)
    : WindowManagerService(parent)
    , m_view(view)
{ }

QCoro::Task<> QtWindowManager::ensureInitialized()
{
    co_return;
}

QCoro::Task<> QtWindowManager::waitUntilReadyToShow(std::function<QCoro::Task<>()> step)
{
    // A QQuickView can be shown as soon as it exists.
    co_await step();
}

QCoro::Task<> QtWindowManager::show()
{
    if (m_view)
        m_view->show();
    co_return;
}

QCoro::Task<> QtWindowManager::focus()
{
    if (m_view)
        m_view->requestActivate();
    co_return;
}

void QtWindowManager::afterNextFrame(QObject *context, std::function<void()> callback)
{
    auto once = std::make_shared<std::function<void()>>(std::move(callback));
    auto run = [once] {
        if (*once) {
            auto f = std::move(*once);
            *once = nullptr;
            f();
        }
    };
    if (m_view)
        connect(m_view, &QQuickWindow::frameSwapped, context, run,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(m_view ? kNoFrameFallbackMs : 0, context, run);
}

} // namespace quendra
