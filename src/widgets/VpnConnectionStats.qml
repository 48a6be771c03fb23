import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// The connection panel: the selected location, the connect button whose ring, picture and
// action follow the connection state, the status line and "Change Server". Everything comes
// from the connection controller's current state.
Column {
    id: panel

    readonly property string connectionState: ServerCubit.connectionState
    readonly property var server: ServerCubit.selectedServer

    // The look by state; disconnecting and failed look like disconnected.
    readonly property bool connected: connectionState === "connected"
    readonly property bool connecting: connectionState === "connecting"
    // Which centre picture shows: "colour", "spinner" or "grey".
    readonly property string picture: connected ? "colour" : connecting ? "spinner" : "grey"
    readonly property color ringColor: connected ? "#d1002f" : "#ffffff"
    readonly property real ringWidth: connected ? 4.0 : 1.0
    readonly property string status: connected ? "Connected" : connecting ? "Connecting"
                                                                          : "Not Connected"
    // What a press on the connect button does, as its accessible name tells it.
    readonly property string action: connected ? "Disconnect" : connecting ? "Connecting"
                                                                           : "Connect"

    function openSelection() {
        Router.push("/select-server")
    }

    function pressConnect() {
        if (connected)
            ServerCubit.disconnect()
        else if (!connecting)
            ServerCubit.connect()
    }

    width: parent ? parent.width : 0

    Item {
        width: 1
        height: Units.h(10)
    }

    // Location chip.
    Item {
        width: panel.width
        height: chip.height

        SoftShadow {
            x: chip.x
            width: chip.width
            height: chip.height
            color: "#80000000"
            offsetY: 2
            blur: 5
            radius: chip.radius
        }

        Rectangle {
            id: chip

            objectName: "chip"
            x: Units.w(10)
            width: parent.width - 2 * Units.w(10)
            height: chipRow.height + 2 * Units.h(5)
            color: "#cc000000"
            radius: Units.r(5)

            Row {
                id: chipRow

                anchors.centerIn: parent
                spacing: Units.w(5)

                FlagDisc {
                    objectName: "chipFlag"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Units.w(30)
                    height: Units.w(30)
                    flag: panel.server ? panel.server.flag : ""
                    fit: "contain"
                }

                Label {
                    objectName: "country"
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.server ? panel.server.country : ""
                    color: "white"
                }
            }
        }
    }

    Item {
        width: 1
        height: Units.h(20)
    }

    AbstractButton {
        id: connectButton

        objectName: "connectButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Units.sw(0.3)
        height: Units.sw(0.3)
        // The picture sits 10 width units inside the ring.
        padding: panel.ringWidth + Units.w(10)
        text: panel.action
        // No hover look; and a pointer resting on the button would otherwise cost a hover
        // delivery, with a call of the mask below, on every frame the spinner draws.
        hoverEnabled: false

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: panel.pressConnect()

        // Only the circle takes presses, not the corners of its square.
        containmentMask: QtObject {
            function contains(point: point): bool {
                const r = connectButton.width / 2
                const dx = point.x - r
                const dy = point.y - connectButton.height / 2
                return dx * dx + dy * dy <= r * r
            }
        }

        background: Rectangle {
            objectName: "ring"
            color: "transparent"
            border.color: panel.ringColor
            border.width: panel.ringWidth
            radius: Units.sw(0.9)
        }

        // The pictures cross-fade when the kind changes; the same kind again changes nothing.
        contentItem: Item {
            AssetImage {
                objectName: "colourLogo"
                anchors.centerIn: parent
                form: Assets.logo.image(Units.sw(0.15))
                opacity: panel.picture === "colour" ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }

            AssetImage {
                objectName: "greyLogo"
                anchors.centerIn: parent
                form: Assets.logo.image(Units.sw(0.15))
                greyscale: true
                opacity: panel.picture === "grey" ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }

            SpinningLinesSpinner {
                objectName: "spinner"
                anchors.centerIn: parent
                lineCount: 5
                color: "white"
                // The main screen's background.
                backdrop: "black"
                size: 70
                lineWidth: 2.0
                duration: 3000
                opacity: panel.picture === "spinner" ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }
        }

        onClicked: panel.pressConnect()
    }

    Item {
        width: 1
        height: Units.h(10)
    }

    Label {
        objectName: "status"
        anchors.horizontalCenter: parent.horizontalCenter
        text: panel.status
        font.pixelSize: Units.sp(14)
        color: "#9e9e9e"

        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        width: 1
        height: Units.h(10)
    }

    AbstractButton {
        id: changeServer

        objectName: "changeServer"
        anchors.horizontalCenter: parent.horizontalCenter
        // No hover look either.
        hoverEnabled: false
        text: "Change Server"
        leftPadding: Units.w(10)
        rightPadding: Units.w(10)
        topPadding: Units.h(5)
        bottomPadding: Units.h(5)
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: panel.openSelection()

        contentItem: Label {
            Accessible.ignored: true
            text: changeServer.text
            font.pixelSize: Units.sp(14)
            color: "#ccffffff"
        }

        background: Rectangle {
            color: "transparent"
            border.width: 1.0
            border.color: "#ccf44336"
            radius: Units.r(100)
        }

        onClicked: panel.openSelection()
    }
}
