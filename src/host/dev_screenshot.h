#pragma once

class QQuickWindow;

namespace quendra {

/// Developer aid: with QUENDRA_SCREENSHOT=<file.png> set, saves the window's pixels after
/// QUENDRA_SCREENSHOT_DELAY_MS (default 2500) and quits. Does nothing otherwise.
void scheduleDevScreenshot(QQuickWindow *window);

} // namespace quendra
