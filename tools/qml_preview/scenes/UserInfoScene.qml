import QtQuick
import Quendra

// The UserInfo screen on its own.
UserInfoView {
    width: 420
    height: 820
}
