import QtQuick

// One shared-element flight, made by HeroTransition in the overlay layer: a live picture of the
// start item morphs into one of the landing item while moving between their resting places. Both
// items stay hidden until it ends.
Item {
    id: flight

    property Item fromItem
    property Item toItem
    property rect fromRect
    property rect toRect
    property int duration: 400
    property real progress

    signal finished

    x: fromRect.x + (toRect.x - fromRect.x) * progress
    y: fromRect.y + (toRect.y - fromRect.y) * progress
    width: fromRect.width + (toRect.width - fromRect.width) * progress
    height: fromRect.height + (toRect.height - fromRect.height) * progress

    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: flight.fromItem
        hideSource: true
        live: true
        smooth: true
        opacity: Math.max(0, 1 - flight.progress * 1.6)
    }

    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: flight.toItem
        hideSource: true
        live: true
        smooth: true
        opacity: Math.min(1, flight.progress * 1.6)
    }

    NumberAnimation on progress  {
        from: 0
        to: 1
        duration: flight.duration
        easing.type: Easing.OutCubic
        onFinished: flight.finished()
    }
}
