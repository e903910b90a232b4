#include "windowsetting.h"

#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"

namespace quendra {

QCoro::Task<> setWindow()
{
    auto *wm = PlatformRegistry::instance().lookup<WindowManagerService>(channel::windowManager);
    if (!wm)
        co_return;
    co_await wm->ensureInitialized();
    // The host keeps the frame it created the window with; nothing is resized here.
    std::function<QCoro::Task<>()> showAndFocus = [wm]() -> QCoro::Task<> {
        co_await wm->show();
        co_await wm->focus();
    };
    co_await wm->waitUntilReadyToShow(showAndFocus);
}

} // namespace quendra
