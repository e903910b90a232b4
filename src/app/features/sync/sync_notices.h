#pragma once

namespace quendra {

class EmbeddedBackend;
class SnapshotSync;

// The notices for what the layers below the screens report, shown the moment it is reported.

/// The local server could not be started, or has stopped for good.
void noticeServerFailures(EmbeddedBackend &backend);
/// No fresh snapshot came.
void noticeSnapshotFailures(SnapshotSync &sync);
/// A task deleted on another device: its detail or focus screen on top leaves, with a notice.
void leaveTasksDeletedElsewhere(SnapshotSync &sync);

} // namespace quendra
