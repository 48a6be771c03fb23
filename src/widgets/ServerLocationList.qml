import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// Every location of the catalogue, in catalogue order. A tap on any row, available or not,
// connects to that location and closes the screen at once.
ListView {
    id: list

    function pick(server) {
        ServerCubit.selectAndConnect(server)
        Router.pop()
    }

    model: ServerCatalogue.servers
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ScrollIndicator.vertical: ScrollIndicator {}

    delegate: AbstractButton {
        id: row

        required property var modelData
        required property int index

        // The card's own margin, as cards have by default.
        readonly property real cardMargin: 4

        objectName: "server" + index
        width: ListView.view.width
        implicitHeight: content.implicitHeight + 2 * cardMargin
        leftPadding: Units.w(5) + cardMargin
        rightPadding: Units.w(5) + cardMargin
        topPadding: cardMargin
        bottomPadding: cardMargin
        text: modelData.city + ", " + modelData.country + ", " + modelData.serverAddress

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: list.pick(modelData)

        background: Item {
            Rectangle {
                objectName: "card"
                x: row.leftPadding
                y: row.topPadding
                width: row.width - row.leftPadding - row.rightPadding
                height: row.height - row.topPadding - row.bottomPadding
                radius: Units.r(10)
                color: row.modelData.available ? "#cc000000" : "#1a000000"
            }
        }

        contentItem: Item {
            id: content

            implicitHeight: Math.max(avatar.height, place.implicitHeight, address.implicitHeight)

            FlagDisc {
                id: avatar

                x: Units.w(10)
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                flag: row.modelData.flag
                fit: "cover"
            }

            Column {
                id: place

                x: avatar.x + avatar.width + Units.w(10)
                anchors.verticalCenter: parent.verticalCenter

                Label {
                    text: row.modelData.city
                    color: "#ccffffff"
                }
                Label {
                    text: row.modelData.country
                    color: "white"
                }
            }

            Column {
                id: address

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                Label {
                    anchors.right: parent.right
                    text: "IP Address"
                    color: "#ccffffff"
                    font.pixelSize: Units.sp(15)
                }
                Label {
                    anchors.right: parent.right
                    text: row.modelData.serverAddress
                    color: "white"
                    font.family: "Inter"
                    font.pixelSize: Units.sp(15)
                }
            }
        }

        onClicked: list.pick(modelData)
    }
}
