import QtQuick
import Quendra

// The home screen's start page with the tasks of HomeScene.json.
HomeView {
    width: 420
    height: 820
}
