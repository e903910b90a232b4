import QtQuick
import Quendra

// The top bar's word on changes that have not reached the backend: hidden while everything has,
// "离线 · 3 项更改待同步" while they wait, "正在同步…" while they go. With refused changes or a
// folder that cannot be written it opens the sheet that lists them.
NeoButton {
    id: chip

    readonly property bool needsAttention: SyncStatus.refusedCount > 0 || SyncStatus.unwritableFolder !== ""

    objectName: "syncStatusChip"
    visible: SyncStatus.text !== ""
    text: SyncStatus.text
    accessibleName: SyncStatus.text
    radius: height / 2
    horizontalPadding: 12
    verticalPadding: 6
    font: Qt.font({
        "family": Theme.fontFamily,
        "pixelSize": 12,
        "weight": Font.DemiBold
    })
    color: needsAttention ? Theme.error : Theme.card
    textColor: needsAttention ? "#FFFFFF" : Theme.secondaryText
    tapAction: needsAttention ? chip.openIssues : null

    function openIssues() {
        Navigator.openPopup("SyncIssuesSheet");
    }
}
