#include "celebration_layer.h"

#include "navigation/navigator.h"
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
    if (!window)
        return nullptr;
    // The navigator's overlay lies above every screen and open popup; a window without the
    // root frame (previews, tests) uses its content item, which is above its screens.
    QQuickItem *overlay = Navigator::instance().overlayLayer();
    return overlay && overlay->window() == window ? overlay : window->contentItem();
}

QQuickItem *focusedScreenElement()
{
    QQuickWindow *window = mainWindow();
    return window ? window->activeFocusItem() : nullptr;
}

} // namespace quendra
