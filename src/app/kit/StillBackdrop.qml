import QtQuick
import QtQuick.Controls
import Quendra

// A still picture of the screens beneath a full-window layer. While `active`, the screens are
// drawn once into it and left out of every later frame, so an animation on top only pays for
// itself; what changes beneath shows once the layer has gone.
ShaderEffectSource {
    id: still

    /// The layer covers the window: take the picture and stop drawing the screens.
    property bool active: false

    // The window's screens: everything in it but the popup overlay this layer lives in.
    function _screens() {
        const root = Window.contentItem;
        if (!root)
            return null;
        for (let i = 0; i < root.children.length; ++i) {
            const child = root.children[i];
            if (child !== Overlay.overlay && child.visible)
                return child;
        }
        return null;
    }

    live: false
    sourceItem: active ? _screens() : null
    hideSource: active
    visible: active
    onSourceItemChanged: scheduleUpdate()
    onWidthChanged: scheduleUpdate()
    onHeightChanged: scheduleUpdate()
}
