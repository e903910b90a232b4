import QtQuick
import Quendra

// The template sheet, editing the second template of TemplateSheetScene.json.
TemplateViewScene {
    sheet: true
}
