import QtQuick
import Korvane

// The shape of the wide sign-in bars: a bar filled with a left-to-right gradient inside a ring
// of another gradient, 3.0 logical pixels wide. What it holds is centred in the bar.
Item {
    id: shape

    property color ringFrom
    property color ringTo
    property color barFrom
    property color barTo
    default property alias content: bar.data

    readonly property real ringWidth: 3.0

    implicitHeight: bar.height + 2 * ringWidth

    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        radius: Units.r(8)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: shape.ringFrom }
            GradientStop { position: 1; color: shape.ringTo }
        }
    }

    Rectangle {
        id: bar

        objectName: "bar"
        x: shape.ringWidth
        y: shape.ringWidth
        width: shape.width - 2 * shape.ringWidth
        height: Units.h(25)
        radius: Units.r(6)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: shape.barFrom }
            GradientStop { position: 1; color: shape.barTo }
        }
    }
}
