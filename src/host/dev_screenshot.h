#pragma once

class QQuickWindow;

namespace quendra {

/// Developer aid: with QUENDRA_SCREENSHOT=<file.png> set, saves the window's pixels after
/// QUENDRA_SCREENSHOT_DELAY_MS (default 2500) and quits. Does nothing otherwise.
void scheduleDevScreenshot(QQuickWindow *window);

/// Developer aid: with QUENDRA_DEV_CELEBRATE_MS=<ms> set, pays a task-sized reward that long after
/// start, so a screenshot can catch the point card and the confetti. Does nothing otherwise.
void scheduleDevCelebration(QQuickWindow *window);

} // namespace quendra
