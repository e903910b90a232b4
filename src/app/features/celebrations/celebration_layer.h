#pragma once

class QQuickItem;
class QQuickWindow;

namespace quendra {

/// The application's main window (the engine view the host handed over), or nullptr.
QQuickWindow *mainWindow();
/// The item of window that point cards and confetti go into: above every screen and dialog.
QQuickItem *celebrationLayer(QQuickWindow *window);
/// The screen element that holds the keyboard focus in the main window, or nullptr.
QQuickItem *focusedScreenElement();

} // namespace quendra
