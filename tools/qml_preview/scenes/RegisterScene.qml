import QtQuick
import Quendra

// The Register screen on its own.
RegisterView {
    width: 420
    height: 820
}
