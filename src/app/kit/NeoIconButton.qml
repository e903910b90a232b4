import QtQuick
import Quendra

// A NeoButton holding one icon: padding 8, corner radius 12. Give it an `accessibleName`; the
// common icons name themselves.
NeoButton {
    property color iconColor: Theme.mainText

    accessibleName: ({
            "arrow-back": "返回",
            "close": "关闭",
            "edit": "编辑",
            "delete": "删除",
            "delete-outline": "删除",
            "chevron-left": "上一页",
            "chevron-right": "下一页",
            "refresh": "刷新",
            "more-horiz": "更多",
            "plus": "添加",
            "more-vert": "更多"
        })[icon] || text

    padding: 8
    radius: 12
    textColor: iconColor
}
