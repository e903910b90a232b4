#include "sync_notices.h"

#include "controllers/snapshot_sync.h"
#include "features/detail/todo_view_state.h"
#include "features/focus/focus_view_state.h"
#include "navigation/navigator.h"
#include "net/embedded_backend.h"
#include "notices/neo_snackbar.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quendra {

void noticeServerFailures(EmbeddedBackend &backend)
{
    QObject::connect(&backend, &EmbeddedBackend::failedToRun, &backend, [](const QString &unwritableFolder) {
        if (unwritableFolder.isEmpty()) {
            showNeoSnack(u"提示"_s, u"本地服务启动失败"_s, true);
            return;
        }
        showNeoSnack(u"提示"_s,
            u"本地服务启动失败：数据文件夹 %1 无法写入。请检查磁盘空间和文件夹权限，应用会自动重试；你的更改会先保留在本机。"_s
                .arg(unwritableFolder),
            true);
    });
}

namespace {

// The detail or focus screen of one of the tasks (a task made here is shown by its own id, which
// the screen no longer finds once the task is gone).
bool showsOneOf(const QQuickItem *page, const QList<qint64> &ids)
{
    if (!page || (page->objectName() != u"todoView"_s && page->objectName() != u"focusView"_s))
        return false;
    if (const auto *detail = page->findChild<TodoViewState *>())
        return ids.contains(detail->todoId()) || !detail->present();
    if (const auto *focus = page->findChild<FocusViewState *>())
        return ids.contains(focus->todoId()) || !focus->present();
    return false;
}

} // namespace

void leaveTasksDeletedElsewhere(SnapshotSync &sync)
{
    QObject::connect(&sync, &SnapshotSync::tasksDeletedElsewhere, &sync, [](const QList<qint64> &ids) {
        Navigator &navigator = Navigator::instance();
        bool left = false;
        // Focus mode stands on the detail screen of the same task: both go, back to where the
        // user came from, and the task's sheets with them.
        for (int guard = 0; guard < 16; ++guard) {
            const QQuickItem *page = navigator.currentPage();
            if (!showsOneOf(page, ids) || navigator.depth() <= 1)
                break;
            const int layers = navigator.layerCount();
            if (!navigator.closeTopLayer())
                break;
            if (navigator.currentPage() != page)
                left = true;
            else if (navigator.layerCount() >= layers)
                break; // neither a layer nor the screen went
        }
        if (left)
            showNeoSnack(u"提示"_s, u"这个任务已在其他设备上删除"_s, true);
    });
}

void noticeSnapshotFailures(SnapshotSync &sync)
{
    QObject::connect(
        &sync, &SnapshotSync::fetchFailed, &sync, [] { showNeoSnack(u"提示"_s, u"网络连接失败"_s, true); });
}

} // namespace quendra
