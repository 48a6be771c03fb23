import QtQuick
import QtQuick.Controls.Basic
import Korvane

// The wide sign-in button. While `isLoading` the bar dims to half strength and a spinner takes
// the place of "Sign In"; the two looks cross-fade. Taps count in both looks.
Item {
    id: button

    property bool isLoading: false
    signal tap()

    readonly property real sidePadding: Units.w(20)

    implicitWidth: parent ? parent.width : 0
    implicitHeight: ring.y + ring.height

    Accessible.role: Accessible.Button
    Accessible.name: "Sign In"
    Accessible.onPressAction: button.tap()

    GradientRingBar {
        id: ring

        x: button.sidePadding
        y: Units.h(10)
        width: button.width - 2 * button.sidePadding
        height: implicitHeight
        ringFrom: "#8396fb"
        ringTo: "#0024e1"
        barFrom: button.isLoading ? "#800024e1" : "#0024e1"
        barTo: button.isLoading ? "#804260ff" : "#4260ff"

        Label {
            objectName: "signInText"
            Accessible.ignored: true
            anchors.centerIn: parent
            text: "Sign In"
            color: "white"
            opacity: button.isLoading ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }

        DancingSquareSpinner {
            objectName: "spinner"
            anchors.centerIn: parent
            color: "white"
            size: Units.sp(20)
            duration: 1200
            opacity: button.isLoading ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }
    }

    MouseArea {
        x: button.sidePadding
        width: button.width - 2 * button.sidePadding
        height: button.height
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tap()
    }
}
