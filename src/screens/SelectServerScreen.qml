import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// The list of all locations under a title bar; a pick connects to it and closes the screen.
Page {
    id: screen

    background: Rectangle {
        color: "black"
    }

    header: Rectangle {
        implicitHeight: 56
        color: "black"

        // The screen is pushed above another, so there is one to go back to.
        ToolButton {
            id: back

            objectName: "back"
            visible: Router.stack.length > 1
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            text: "Back"
            display: AbstractButton.IconOnly

            Accessible.role: Accessible.Button
            Accessible.name: "Back"
            Accessible.onPressAction: Router.pop()

            background: Rectangle {
                radius: width / 2
                color: "white"
                opacity: back.pressed ? 0.2 : back.hovered ? 0.08 : 0
            }

            contentItem: Item {
                // An arrow pointing left, 16 pixels long.
                Rectangle {
                    anchors.centerIn: parent
                    width: 16
                    height: 2
                    radius: 1
                    color: "white"
                }
                Repeater {
                    model: [45, -45]

                    Rectangle {
                        required property real modelData

                        x: parent.width / 2 - 8 - 0.5
                        y: parent.height / 2 - 1
                        width: 10
                        height: 2
                        radius: 1
                        color: "white"
                        antialiasing: true
                        transformOrigin: Item.Left
                        rotation: modelData
                    }
                }
            }

            onClicked: Router.pop()
        }

        Label {
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            text: "Select Server"
            color: "white"
            font.pixelSize: Units.sp(15)
        }
    }

    ServerLocationList {
        objectName: "serverList"
        anchors.fill: parent
    }
}
