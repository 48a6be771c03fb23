import QtQuick

// Busy sign: lines through the centre that turn together and fan out and close again once per
// cycle. Plain items only, so it draws on every scene graph backend; it runs only while it is
// visible.
Item {
    id: spinner

    property int lineCount: 5
    property color color: "white"
    // Diameter in logical pixels.
    property real size: 70
    property real lineWidth: 2
    // Length of one cycle in milliseconds.
    property int duration: 3000
    // What the spinner is drawn over. When it is opaque, the lines take the colours they would
    // show over it and are drawn opaque: the software renderer draws a translucent shape at a
    // few times the cost of an opaque one, every frame.
    property color backdrop: "transparent"

    implicitWidth: size
    implicitHeight: size

    // All lines meet at the start and end of a cycle; in between they fan out over up to
    // 180 degrees, so the turn closes without a jump. The angle between neighbouring lines goes as
    // sin² of the cycle's progress, which is the in-out sine easing over each half of the cycle:
    // so both movements are plain animations, and no script runs per frame.
    readonly property real widestSpread: 180 / Math.max(1, lineCount)
    property real spread: 0

    SequentialAnimation on spread {
        loops: Animation.Infinite
        running: spinner.visible

        NumberAnimation {
            from: 0
            to: spinner.widestSpread
            duration: spinner.duration / 2
            easing.type: Easing.InOutSine
        }
        NumberAnimation {
            from: spinner.widestSpread
            to: 0
            duration: spinner.duration / 2
            easing.type: Easing.InOutSine
        }
    }

    Item {
        id: fan

        anchors.fill: parent

        NumberAnimation on rotation {
            from: 0
            to: 360
            duration: spinner.duration
            loops: Animation.Infinite
            running: spinner.visible
        }

        Repeater {
            model: spinner.lineCount

            Rectangle {
                required property int index
                // The first line is the strongest; the others fade towards the last.
                readonly property real strength: 1 - 0.6 * index / Math.max(1, spinner.lineCount)
                readonly property color faded: Qt.rgba(spinner.color.r, spinner.color.g,
                                                       spinner.color.b, spinner.color.a * strength)

                anchors.centerIn: parent
                width: spinner.size
                height: spinner.lineWidth
                // Square ends: at two pixels a rounding cannot be seen, and rounded rectangles
                // cost the software renderer twice as much to draw turned.
                color: spinner.backdrop.a === 1 ? Qt.tint(spinner.backdrop, faded) : faded
                // Where lines cross, the stronger one shows.
                z: -index
                antialiasing: true
                rotation: index * spinner.spread
            }
        }
    }
}
