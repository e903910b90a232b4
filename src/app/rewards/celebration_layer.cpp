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
    return window ? window->contentItem() : nullptr;
}

QQuickItem *focusedScreenElement()
{
    QQuickWindow *window = mainWindow();
    return window ? window->activeFocusItem() : nullptr;
}

void goBackOneStep()
{
}

} // namespace quendra
