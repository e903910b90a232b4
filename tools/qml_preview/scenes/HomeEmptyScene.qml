import QtQuick
import Quendra

// The start page of a new account without tasks.
HomeView {
    width: 420
    height: 820
}
