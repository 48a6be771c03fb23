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

    // 0 to 1 over a cycle.
    property real phase: 0

    implicitWidth: size
    implicitHeight: size

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: spinner.duration
        loops: Animation.Infinite
        running: spinner.visible
    }

    // All lines meet at the start and end of a cycle; in between they spread over up to
    // 180 degrees, so the turn closes without a jump.
    readonly property real turn: 360 * spinner.phase
    readonly property real spread: Math.pow(Math.sin(Math.PI * spinner.phase), 2)
                                   * 180 / Math.max(1, lineCount)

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
            // Square ends: at two pixels a rounding cannot be seen, and rounded rectangles cost the
            // software renderer twice as much to draw turned.
            color: spinner.backdrop.a === 1 ? Qt.tint(spinner.backdrop, faded) : faded
            // Where lines cross, the stronger one shows.
            z: -index
            antialiasing: true
            rotation: spinner.turn + index * spinner.spread
        }
    }
}
