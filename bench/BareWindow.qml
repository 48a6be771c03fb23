import QtQuick

// Korvane's window size with one rectangle; `rotating` turns the rectangle once a second, the
// least an animated frame costs.
Window {
    property bool rotating: false

    width: 360
    height: 690
    visible: true
    color: "#303030"

    Rectangle {
        anchors.centerIn: parent
        width: 70
        height: 70
        color: "#4260ff"

        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: rotating
        }
    }
}
