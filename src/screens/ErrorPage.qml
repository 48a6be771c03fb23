import QtQuick
import QtQuick.Controls.Basic

// What the router shows for a path that is not in its table.
Page {
    property string location

    background: Rectangle { color: "black" }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Page not found"
            font.pixelSize: 20
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: location
            color: "#9e9e9e"
        }
    }
}
