import QtQuick
import Quendra

// The start page with nine tasks, some finished, joined emoji sequences and the tip banner.
HomeView {
    width: 420
    height: 820
}
