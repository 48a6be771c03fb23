import QtQuick
import QtQuick.Controls.Basic

Page {
    Label {
        anchors.centerIn: parent
        text: "/main"
    }
}
