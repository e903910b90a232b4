import QtQuick
import Quendra

// The start page with the tip banner under the dashboard (tasks and tips of TipBannerScene.json).
HomeView {
    width: 420
    height: 820
}
