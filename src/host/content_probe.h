#pragma once

class QQuickWindow;

namespace quendra {

/// Benchmark aid: with QUENDRA_CONTENT_PROBE set, watches the frames and, on the first one that
/// shows content (the sign-in screen, or the home screen with its task bubbles or empty state),
/// prints "content frame: page NAME, peak RSS N KiB" on standard error. "exit" then ends the
/// process at once, so a timer of the whole process reads start-up to first content; "report"
/// keeps running. QUENDRA_CONTENT_PROBE_PAGE names the one page that counts (e.g. "homeView", so a
/// sign-in screen shown on the way home does not). Does nothing otherwise.
void watchForFirstContent(QQuickWindow *window);

} // namespace quendra
