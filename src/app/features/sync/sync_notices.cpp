#include "sync_notices.h"

#include "controllers/snapshot_sync.h"
#include "net/embedded_backend.h"
#include "notices/neo_snackbar.h"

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

void noticeSnapshotFailures(SnapshotSync &sync)
{
    QObject::connect(
        &sync, &SnapshotSync::fetchFailed, &sync, [] { showNeoSnack(u"提示"_s, u"网络连接失败"_s, true); });
}

} // namespace quendra
