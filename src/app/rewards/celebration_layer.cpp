#include "celebration_layer.h"

#include "platform/platform_registry.h"
#include "platform/window_manager_service.h"

#include <QQuickItem>
#include <QQuickView>

namespace quendra {

QQuickWindow *mainWindow()
{
    auto *wm = PlatformRegistry::instance().lookup<WindowManagerService>(channel::windowManager);
    return wm ? wm->view() : nullptr;
}

QQuickItem *celebrationLayer(QQuickWindow *window)
{
    // Hook: the navigator's overlay layer (above popups, below notices) once it exists; the
    // window's content item meanwhile, which is above every screen.
    return window ? window->contentItem() : nullptr;
}

QQuickItem *focusedScreenElement()
{
    QQuickWindow *window = mainWindow();
    return window ? window->activeFocusItem() : nullptr;
}

void goBackOneStep()
{
    // Hook: Navigator::pop() (notice first, never the root) once the navigator exists. Until
    // then there is only the root screen, where going back does nothing.
}

} // namespace quendra
