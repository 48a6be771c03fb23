import QtQuick

// Busy sign: a square that flips over on one axis, then on the other, once per cycle, swaying
// a little as it goes. Plain items only, so it draws on every scene graph backend; it runs only
// while it is visible.
Item {
    id: spinner

    property color color: "white"
    property real size: 50
    // Length of one cycle in milliseconds.
    property int duration: 1200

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

    // Eased flip angle (0 to pi) of one half-cycle.
    function flip(t) {
        const eased = t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2
        return Math.PI * eased
    }

    Rectangle {
        id: square

        anchors.centerIn: parent
        width: spinner.size * 0.56
        height: width
        color: spinner.color
        antialiasing: true
        rotation: 12 * Math.sin(2 * Math.PI * spinner.phase)

        transform: Scale {
            origin.x: square.width / 2
            origin.y: square.height / 2
            // A square turned over by 180 degrees looks as before, so the cycle closes smoothly.
            xScale: spinner.phase < 0.5 ? Math.cos(spinner.flip(spinner.phase * 2)) : -1
            yScale: spinner.phase < 0.5 ? 1 : Math.cos(spinner.flip(spinner.phase * 2 - 1))
        }
    }
}
