import QtQuick

// A blurred box shadow made of stacked translucent rounded rectangles, which every scene graph
// backend draws. Fill its parent's box; the shadow spreads `blur` pixels around it.
Item {
    id: shadow

    property color color: "#80000000"
    property real offsetX: 0
    property real offsetY: 0
    property real blur: 5
    property real radius: 0
    readonly property int layers: 5

    Repeater {
        model: shadow.layers

        Rectangle {
            required property int index
            // From half the blur inside the box to half the blur outside it.
            readonly property real spread: shadow.blur * ((index + 1) / shadow.layers - 0.5)

            x: shadow.offsetX - spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: Math.max(0, shadow.radius + spread)
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                           shadow.color.a / shadow.layers)
        }
    }
}
